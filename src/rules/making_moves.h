// Making a move in the real game: the placement under the oldest-piece rule.
#pragma once

#include "game/types.h"

namespace zanthe {

void RecordPlacement(int side, int row, int col);
// Places side's piece on (row, col) of the board, taking off its oldest piece when it has
// pieceLimit of them, and records the placement in its queue. Leaves the plies loaded.
void MakeMove(Board& board, int side, int row, int col);

}  // namespace zanthe
