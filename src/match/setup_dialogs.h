// The set-up questions asked before each game, and rows 1 and 2 of the game screen.
#pragma once

#include <string_view>

namespace zanthe {

void AskBoardSize();
void AskPieceLimit();
void AskDrawOffers();
void AskHomeRow();
void AskLevel();
int AskChoice(std::string_view prompt, int row, int low, int high);
void ShowGameNameLine();
void ShowGameOptions();

}  // namespace zanthe
