// VORLIN.SET (settings), VORLIN.SCR (match tally) and VORLIN.TMP (an interrupted game).
#pragma once

namespace zanthe {

void LoadSettings();
void SaveSettings();
void LoadScores();
void SaveScores();
void LoadSavedGame();
void SaveGame();
void DeleteSavedGame();

}  // namespace zanthe
