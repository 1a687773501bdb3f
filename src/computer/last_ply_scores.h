// The children of a node at the last ply of an iteration, scored all at once from square masks.
// Every child is a leaf whose score, from the node's mover, depends only on the mover's longest
// run after its placement: the run it has (on the squares that lengthen nothing), one more (on
// the lengthening squares) or, on the few squares that join runs, a run counted for the square.
// Scores grow with the run, so which child cuts off, how many are tried and which is best follow
// from masks in move order (increasing bit numbers) and a population count.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "computer/run_growth.h"
#include "game/search_state.h"
#include "rules/board.h"

namespace zanthe {

// The number of squares of a mask. The baseline x86-64 has no population count instruction and
// the compiler calls a library function for it there; this is a few instructions inline.
inline int SquareCount(uint64_t m) {
#if defined(__x86_64__) && !defined(__POPCNT__)
  // Counts of 2, 4 and 8 bits side by side, then the bytes summed into the top one.
  constexpr uint64_t kPairs = 0x5555555555555555ull;
  constexpr uint64_t kNibbles = 0x3333333333333333ull;
  constexpr uint64_t kBytes = 0x0F0F0F0F0F0F0F0Full;
  constexpr uint64_t kByteSum = 0x0101010101010101ull;
  constexpr int kTopByte = 56;
  m -= (m >> 1) & kPairs;
  m = (m & kNibbles) + ((m >> 2) & kNibbles);
  m = (m + (m >> 4)) & kBytes;
  return static_cast<int>((m * kByteSum) >> kTopByte);
#else
  return std::popcount(m);
#endif
}

// A leaf's score from the side that has just placed, by its longest run then (index; L and more
// complete a line) and the other side's (first index, below L): the table behind every child.
template <int L>
inline constexpr auto kLeafScoreOfRuns = [] {
  constexpr size_t kRuns = static_cast<size_t>(L);
  std::array<std::array<int16_t, kRuns + 2>, kRuns> t{};
  for (size_t other = 0; other < kRuns; ++other)
    for (size_t run = 0; run < kRuns + 2; ++run)
      t[other][run] =
          static_cast<int16_t>(run >= kRuns ? int{kWinScore} : LineScores[run] - LineScores[other]);
  return t;
}();

// What the node's move loop would have left after trying its children in order.
struct LeafChildScores {
  int tries = 0;     // children tried: all of them, or up to and including the one that cut off
  int best = 0;      // the best score among them
  int bestBit = -1;  // the first child with that score
  int window = 0;    // the best the window took in: before the cut-off child on a cut-off
  int last = 0;      // the score of the last child tried
  bool cut = false;
};

// Measures the squares of the mover's further run lengths, up to a complete line.
template <int L>
inline void MeasureFurther(MoverSquares& m) {
  const int needed = L - m.run - 2;
  for (int k = m.furtherMeasured; k < needed; ++k)
    m.further[k] = LengtheningSquares(m.mine, m.run + 2 + k);
  if (needed > m.furtherMeasured) m.furtherMeasured = needed;
}

// The same where some children join runs (mover.lengthening2 among the empty squares): each
// square's run follows from the masks of the run lengths it reaches, level[j] the squares
// whose placement makes a run of at least run + j.
template <int L>
[[gnu::noinline]] LeafChildScores ScoreJoiningChildren(MoverSquares& mover, int runOther,
                                                       uint64_t empty, int count, int beta) {
  MeasureFurther<L>(mover);
  const auto& table = kLeafScoreOfRuns<L>[static_cast<size_t>(runOther)];
  const int top = L - mover.run;  // the level that completes a line
  uint64_t level[kMaxN + 1] = {};
  level[0] = empty;
  level[1] = empty & mover.lengthening;
  level[2] = empty & mover.lengthening2;
  for (int j = 3; j <= top; ++j) level[j] = empty & mover.further[j - 3];
  const auto score = [&](int j) {
    return int{table[static_cast<size_t>(mover.run) + static_cast<size_t>(j)]};
  };
  // The highest level among the squares of `m`, and that of square `bit`.
  const auto highest = [&](uint64_t m) {
    int j = top;
    while (j > 0 && (level[j] & m) == 0) --j;
    return j;
  };
  // The children that reach beta: those of the lowest level that does, and above.
  int reachingLevel = 0;
  while (reachingLevel <= top && score(reachingLevel) < beta) ++reachingLevel;
  const uint64_t reaching = reachingLevel <= top ? level[reachingLevel] : 0;
  LeafChildScores r;
  if (reaching != 0) {
    const uint64_t cutSquare = reaching & (0 - reaching);
    const uint64_t tried = empty & (cutSquare - 1);
    r.cut = true;
    r.tries = SquareCount(tried) + 1;
    r.bestBit = std::countr_zero(cutSquare);
    r.best = score(highest(cutSquare));
    r.last = r.best;
    r.window = tried != 0 ? score(highest(tried)) : -kWinScore;
    return r;
  }
  const int best = highest(empty);
  r.tries = count;
  r.best = score(best);
  r.bestBit = std::countr_zero(level[best]);
  r.window = r.best;
  r.last = score(highest(uint64_t{1} << (std::bit_width(empty) - 1)));
  return r;
}

// The children on the `count` squares of `empty` (at least one) of a node whose mover is `mover`
// (`whole` the same with the longer runs' squares, measured as they are needed) and whose other
// side's longest run is `runOther` (below L), against the node's beta.
template <int L>
inline LeafChildScores ScoreLeafChildren(const MoverRuns& mover, MoverSquares& whole, int runOther,
                                         uint64_t empty, int count, int beta) {
  if ((empty & mover.lengthening2) != 0)
    return ScoreJoiningChildren<L>(whole, runOther, empty, count, beta);
  const auto& scores = kLeafScoreOfRuns<L>[static_cast<size_t>(runOther)];
  const int plainScore = scores[static_cast<size_t>(mover.run)];
  const int longerScore = scores[static_cast<size_t>(mover.run) + 1];
  const uint64_t longer = empty & mover.lengthening;
  // The children that reach beta: every one if a plain one does.
  const uint64_t reaching = plainScore >= beta ? empty : longerScore >= beta ? longer : 0;
  LeafChildScores r;
  if (reaching != 0) {
    const uint64_t cutSquare = reaching & (0 - reaching);
    const uint64_t tried = empty & (cutSquare - 1);
    r.cut = true;
    r.tries = SquareCount(tried) + 1;
    r.bestBit = std::countr_zero(cutSquare);
    r.best = (longer & cutSquare) != 0 ? longerScore : plainScore;
    r.last = r.best;
    r.window = (longer & tried) != 0 ? longerScore : tried != 0 ? plainScore : -kWinScore;
    return r;
  }
  r.tries = count;
  r.best = longer != 0 ? longerScore : plainScore;
  r.bestBit = std::countr_zero(longer != 0 ? longer : empty);
  r.window = r.best;
  r.last = (mover.lengthening >> (std::bit_width(empty) - 1)) & 1 ? longerScore : plainScore;
  return r;
}

// The same reduced to what the move loop of the node's parent needs: the node's score, the
// children it tried and its best child (its principal move).
struct LeafNodeScore {
  int best = 0;
  int tries = 0;
  int bestBit = 0;
};

// The same with the joining children scored by `joining`. Where the squares that join runs
// complete a line (always so on 3 x 3) they are a third kind of child, a win, and the first child
// that reaches beta cuts off as among the other two. That is counted here on the boards up to
// 4 x 4; on the larger ones `joining` measured cheaper.
template <int L, class Joining>
[[gnu::always_inline]] inline LeafNodeScore ScoreLeafNodeBy(const MoverRuns& mover, int runOther,
                                                            uint64_t empty, int count, int beta,
                                                            const Joining& joining) {
  const uint64_t joined = empty & mover.lengthening2;
  const auto joiningScore = [&]() -> LeafNodeScore {
    const LeafChildScores r = joining();
    return {r.best, r.tries, r.bestBit};
  };
  if constexpr (L > 4) {
    if (joined != 0) return joiningScore();
  }
  const auto& scores = kLeafScoreOfRuns<L>[static_cast<size_t>(runOther)];
  const int plainScore = scores[static_cast<size_t>(mover.run)];
  const int longerScore = scores[static_cast<size_t>(mover.run) + 1];
  const uint64_t longer = empty & mover.lengthening;
  if (joined != 0) {
    if (mover.run + 2 < L) return joiningScore();
    const uint64_t reaching = plainScore >= beta    ? empty
                              : longerScore >= beta ? longer
                              : kWinScore >= beta   ? joined
                                                    : 0;
    if (reaching == 0) return {kWinScore, count, std::countr_zero(joined)};
    const uint64_t cutSquare = reaching & (0 - reaching);
    const int best = (joined & cutSquare) != 0   ? int{kWinScore}
                     : (longer & cutSquare) != 0 ? longerScore
                                                 : plainScore;
    return {best, SquareCount(empty & (cutSquare - 1)) + 1, std::countr_zero(cutSquare)};
  }
  // The first child cuts off when a plain one would; otherwise the first lengthening one may.
  if (plainScore >= beta) {
    const uint64_t first = empty & (0 - empty);
    return {(longer & first) != 0 ? longerScore : plainScore, 1, std::countr_zero(first)};
  }
  if (longer == 0) return {plainScore, count, std::countr_zero(empty)};
  const uint64_t firstLonger = longer & (0 - longer);
  if (longerScore >= beta)
    return {longerScore, SquareCount(empty & (firstLonger - 1)) + 1, std::countr_zero(firstLonger)};
  return {longerScore, count, std::countr_zero(firstLonger)};
}

template <int L>
inline LeafNodeScore ScoreLeafNode(const MoverRuns& mover, MoverSquares& whole, int runOther,
                                   uint64_t empty, int count, int beta) {
  return ScoreLeafNodeBy<L>(mover, runOther, empty, count, beta, [&] {
    return ScoreJoiningChildren<L>(whole, runOther, empty, count, beta);
  });
}

// The same for a mover measured without the longer runs' squares: they are measured for this
// node alone where its children join runs.
template <int L>
[[gnu::noinline]] LeafChildScores ScoreJoiningChildrenAlone(const MoverRuns& mover, int runOther,
                                                            uint64_t empty, int count, int beta) {
  MoverSquares whole;
  static_cast<MoverRuns&>(whole) = mover;
  return ScoreJoiningChildren<L>(whole, runOther, empty, count, beta);
}

template <int L>
inline LeafNodeScore ScoreLeafNode(const MoverRuns& mover, int runOther, uint64_t empty, int count,
                                   int beta) {
  return ScoreLeafNodeBy<L>(mover, runOther, empty, count, beta, [&] {
    return ScoreJoiningChildrenAlone<L>(mover, runOther, empty, count, beta);
  });
}

}  // namespace zanthe
