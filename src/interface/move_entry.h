// The keyboard and mouse move dialogue of a KBD side.
#pragma once

#include "rules/board.h"

namespace zanthe {

// moveDone: true when a move was made or a game-ending command handled.
void EnterMove(Board& board, bool& moveDone);

}  // namespace zanthe
