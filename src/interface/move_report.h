// Playing a move in the real game: the move report, the move, the click and the redraw.
#pragma once

#include "game/types.h"

namespace zanthe {

// Plays the move for sideToMove on the board: the report on the mover's message line (with the
// move's score when who is the computer), the placement, the click, the redraw and the position
// history.
void PlayMove(Board& board, const Move& move, PlayerType who);

}  // namespace zanthe
