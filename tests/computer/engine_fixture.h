// Shared set-up of the computer player's tests: a game position played from the empty board,
// and the fast engine's decision in the same shape as the reference engine's.
#pragma once

#include <vector>

#include "reference_engine.h"
#include "rules/board.h"

namespace zanthe::testing {

using reference::Decision;
using reference::Square;

// Starts a game of the size and piece limit in the game's context and plays the placements,
// WHITE first, through the game's own placement rules.
void SetUpGame(int n, int limit, const std::vector<Square>& moves);
// The same game for the reference engine.
reference::Game ReferenceGame(int n, int limit, const std::vector<Square>& moves);
// The fast engine's decision for the side to move of the game set up last, with every poll and
// commit recorded; abortAtPoll and accept as for reference::Decide.
Decision FastDecide(int level, int abortAtPoll = 0, bool accept = false);
// From now on FastDecide searches as the game does, taking subtrees it meets again from the
// table: the polls inside them are skipped, and stand in its record as kSkippedPoll.
void TakeSubtreesFromTable(bool on);
inline constexpr reference::PollPoint kSkippedPoll{~uint64_t{0}, -1, -1};
// For the next FastDecide only: the trace (mode 1) is switched on at poll number onAtPoll and
// off again at poll number offAtPoll, as the function key would do; 0 for never.
void SwitchTraceAtPolls(int onAtPoll, int offAtPoll);
// The lower lines of the best-move display at every commit of the last FastDecide, in order.
const std::vector<Move>& BestLinesOfLastDecision();
// Parses "r,c r,c ..." into squares.
std::vector<Square> ParseMoves(const char* text);

}  // namespace zanthe::testing
