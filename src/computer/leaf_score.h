// The score of a leaf from the two sides' line scores, seen from the side to move.
#pragma once

#include "rules/board.h"

namespace zanthe {

// a is the side to move's line score, b the other side's. A complete line decides, the side to
// move's own first.
inline int LeafScore(int a, int b) {
  if (a == kWinScore || a == -kWinScore) return a;
  if (b == kWinScore || b == -kWinScore) return -b;
  return a - b;
}

}  // namespace zanthe
