// Playing a move in the real game: the move report, the placement under the oldest-piece rule,
// the click and the redraw.
#pragma once

#include "rules/board.h"

namespace zanthe {

void RecordPlacement(int side, int row, int col);
// Plays bestMove for sideToMove; who is the mover's player type (1 KBD, 2 CMP).
void PlayMove(Board& board, int who);

}  // namespace zanthe
