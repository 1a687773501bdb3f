// The computer player without a screen: the search of the game position, the move played when
// the search committed none, the leaf evaluation, and when the computer offers or takes a draw.
#pragma once

#include "rules/board.h"

namespace zanthe {

// search.cpp
// Readies a search of the position on `board` with the side to move: no move chosen, the
// search not stopped, its start time taken, the plies loaded.
void BeginSearch(const Board& board);
// The decision without waits, draw offers, screen or keys, as the engine tool makes it: the
// search on the given position, then the fallback move.
void SearchScreenless(const Board& board);
// The first empty square in scan order when the search committed no move.
void ChooseFallbackMove();
// evaluation.cpp
// The leaf's score for the side to move on the ply; at a leaf both sides have the same mobility.
int EvaluateLeaf(int ply, int mobility);
// draw_decisions.cpp
// Whether the computer to move offers a draw: after a forced loss was found, or when the
// position keeps coming back (only where the set-up allows its offers).
bool ComputerWantsDraw();
// Whether the computer, asked by `offerer`, takes the draw.
bool ComputerTakesDraw(int asked, int offerer);

}  // namespace zanthe
