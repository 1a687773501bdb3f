// The fixed lines of the 80 x 25 screen: what each one holds, and clearing one.
#pragma once

#include "platform/host.h"

namespace zanthe {

inline constexpr int kGameLine = 1;        // game, round, move and player; the level question
inline constexpr int kNameLine = 2;        // the game's name; the search's diagnostics
inline constexpr int kFirstSetupLine = 3;  // lines 3..6 hold the set-up questions
inline constexpr int kDrawOffersLine = 4;  // "ALLOW COMPUTER TO OFFER DRAWS (Y/N)?"
inline constexpr int kBoardSizeLine = 5;   // "NO. OF BOARD ROWS (...)"
inline constexpr int kPieceLimitLine = 6;  // "NO. OF PIECES (...)"
inline constexpr int kHomeRowLine = 6;     // "WHITE HOME ROW AT TOP (1) OR BOTTOM (2) ...?"
inline constexpr int kLastSetupLine = 6;
inline constexpr int kNextGameLine = 21;       // "PRESS ANY KEY FOR NEXT GAME"
inline constexpr int kResultLine = 22;         // the end of a game
inline constexpr int kClockLine = 23;          // the clocks and the move delay
inline constexpr int kMatchLine = 24;          // the tally, the colour keys and the players
inline constexpr int kKeysLine = kScreenRows;  // the function keys, the level and the times

// Columns from col to the end of a line.
inline constexpr int ColumnsFrom(int col) {
  return kScreenCols + 1 - col;
}

// The whole line blank, in the normal colour.
void ClearRow(int row);

}  // namespace zanthe
