// The score of a leaf from the two sides' line scores, seen from the side to move.
#pragma once

#include "rules/board.h"
#include "rules/plies.h"

namespace zanthe {

// a is the side to move's line score, b the other side's. A complete line decides, the side to
// move's own first.
inline int LeafScore(int a, int b) {
  if (a == kWinScore || a == -kWinScore) return a;
  if (b == kWinScore || b == -kWinScore) return -b;
  return a - b;
}

// A leaf's score from the longest runs of the side to move and of the other side, with the
// placements each side has there (the same for both: the empty squares, none once a line is
// complete): the evaluation of every leaf of the search.
inline int LeafValue(int runToMove, int runOther, int placements, int lineLength) {
  return LeafScore(LineScoreOfRun(runToMove, placements, lineLength),
                   LineScoreOfRun(runOther, placements, lineLength));
}

}  // namespace zanthe
