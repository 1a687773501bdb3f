// Where the board and its text stand on the screen, for each board size and orientation.
#pragma once

#include <string_view>

#include "platform/host.h"

namespace zanthe {

// A square is 5 columns by 3 rows; the board's left edge stands at column 29.
inline constexpr int kSquareWidth = 5;
inline constexpr int kSquareHeight = 3;
inline constexpr int kBoardLeft = 29;

// The screen row (1 at the top) at which board row r is drawn.
int DisplayRow(int r);
// The top screen row of square row k and the left screen column of square column k, counted
// as displayed.
int SquareTop(int k);
int SquareLeft(int k);
// The column at which a text is written to stand centred on the 80-column screen.
int CentreColumn(std::string_view text);

}  // namespace zanthe
