// The function keys, cursor keys and timer as events, and the status lines on rows 23 to 25.
#pragma once

namespace zanthe {

void InstallEventHandlers();
void DrawGameScreen();
void ShowSoundKey();
void ShowPlayers();
void ShowMoveDelay();
void ShowLevel();
void ShowMatchLine();
void ShowWhiteColourKey();
void ShowBlackColourKey();
void CycleWhiteColour();
void CycleBlackColour();
void SettleColours();

}  // namespace zanthe
