// Playing a move in the real game: the move report, the move, the click and the redraw.
#pragma once

#include "game/types.h"

namespace zanthe {

// Plays bestMove for sideToMove; who is the mover's player type.
void PlayMove(Board& board, PlayerType who);

}  // namespace zanthe
