// The computer's turn in the game: the search with the game's key poll, displays and trace, the
// minimum move time, the draw decision and the move.
#pragma once

#include "game/types.h"

namespace zanthe {

// The search with the game's hooks on the plies loaded by BeginSearch.
void SearchBestMove();
// The computer moves for the side to move, or leaves the turn with the search stopped
// (ctx.search.abortSearch and abortReason), the game over by a draw agreed, or "NO MOVE FOUND".
void ComputerMove(Board& board);

}  // namespace zanthe
