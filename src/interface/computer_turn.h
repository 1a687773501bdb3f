// The computer's turn in the game: the search with the game's key poll, displays and trace, the
// minimum move time, the draw decision and the move.
#pragma once

#include "game/search_state.h"
#include "game/types.h"

namespace zanthe {

// The search with the game's key poll, displays and trace, on the plies loaded by BeginSearch.
SearchResult SearchBestMove();
// The computer's turn for the side to move: it plays its move, or the game ends by a draw
// agreed, or "NO MOVE FOUND" is shown; or the search was stopped, and the reason is returned
// (kNone in every other case).
StopReason ComputerMove(Board& board);

}  // namespace zanthe
