// The board model's small shared functions, over the types of game/types.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/types.h"
#include "platform/text.h"

namespace zanthe {

// The value of a run of each length 0..6 in a line score.
inline constexpr int16_t LineScores[7] = {0, 100, 150, 300, 900, 3600, 14400};
// The labels of rows, columns and the other numbered choices, "0" to "K".
inline constexpr const char* CoordinateLabels[21] = {"0", "1", "2", "3", "4", "5", "6",
                                                     "7", "8", "9", "A", "B", "C", "D",
                                                     "E", "F", "G", "H", "I", "J", "K"};

// ---- Shared functions -------------------------------------------------------------------------
int RandomInt(int n);
bool OwnedBy(int side, int code);
bool RowOnBoard(int r);
bool ColOnBoard(int c);
bool OnBoard(int r, int c);
bool IsComputer(int side);
bool BothComputer();
int DisplayRow(int r);
int SquareTop(int k);
int SquareLeft(int k);
Text<24> NumberText(double x);
char DigitChar(int n);
int CentreColumn(std::string_view text);
bool IsLowerLetter(std::string_view text);
Text<2> ToUpperLetter(std::string_view text);
bool LabelInRange(std::string_view text, int i, int j);
int ForegroundOfAttribute(int a);
int BackgroundOfAttribute(int a);
// Lowest and highest allowed piece limit for a board of n rows.
int LowestStoneLimit(int n);
int HighestStoneLimit(int n);

}  // namespace zanthe
