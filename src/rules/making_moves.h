// Making a move in the real game: the placement under the oldest-piece rule, on the game board
// and in the mover's placement queue.
#pragma once

#include "game/types.h"

namespace zanthe {

// Whether a piece may go on (row, col) of the board: the square is on it and empty (the
// mover's own oldest piece too stands in the way). Any side may place on any empty square.
bool CanPlace(const Board& board, int row, int col);
void RecordPlacement(int side, int row, int col);
// Plays the placement for `side` on the board: its oldest piece comes off first when it has
// pieceLimit of them, the piece goes on, the counters of row 0 are counted afresh, and the
// placement goes into its queue. The caller has checked CanPlace.
void MakeMove(Board& board, int side, const Move& move);

}  // namespace zanthe
