// The computer player without a screen: the search of the game position, the move played when
// the search committed none, and when the computer offers or takes a draw.
#pragma once

#include "game/search_state.h"
#include "rules/board.h"

namespace zanthe {

// search.cpp
// Readies a search (RunSearch, search_core.h) of the position on `board` with the side to
// move: nothing committed, the search not stopped, the plies loaded.
void BeginSearch(const Board& board);
// The decision without waits, draw offers, screen or keys, as the engine tool makes it: the
// search of the position, and the fallback move if it committed none.
SearchResult SearchScreenless(const Board& board);
// The move played when the search committed none: the first empty square in scan order, with
// a score of 0; none once either side has a complete line.
Move FallbackMove(const Board& board);
// draw_decisions.cpp
// Whether the computer to move offers a draw: after a forced loss was found, or when the
// position keeps coming back (only where the set-up allows its offers).
bool ComputerWantsDraw();
// Whether the computer, asked by `offerer`, takes the draw.
bool ComputerTakesDraw(int asked, int offerer);

}  // namespace zanthe
