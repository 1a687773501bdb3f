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
  m -= (m >> 1) & 0x5555555555555555ull;
  m = (m & 0x3333333333333333ull) + ((m >> 2) & 0x3333333333333333ull);
  m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((m * 0x0101010101010101ull) >> 56);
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

// The same where some children join runs (mover.lengthening2 among the empty squares): those
// are scored one by one, in order, up to the first child that reaches beta.
template <int L>
[[gnu::noinline]] LeafChildScores ScoreJoiningChildren(const MoverSquares& mover, int runOther,
                                                       uint64_t empty, int beta) {
  const auto& scores = kLeafScoreOfRuns<L>[static_cast<size_t>(runOther)];
  const int plainScore = scores[static_cast<size_t>(mover.run)];
  const int longerScore = scores[static_cast<size_t>(mover.run + 1)];
  // A joining square makes a run of at least run + 2 (there are none once run + 1 is L).
  const int joinedLeast = scores[static_cast<size_t>(mover.run + 2)];
  const uint64_t joined = empty & mover.lengthening2;
  const uint64_t longer = empty & mover.lengthening & ~mover.lengthening2;
  const uint64_t plain = empty & ~mover.lengthening & ~mover.lengthening2;
  const auto scoreOfSquare = [&](int bit) {
    return int{scores[static_cast<size_t>(LongestRunOf<L>(mover.mine | (uint64_t{1} << bit)))]};
  };

  const uint64_t reaching = (plainScore >= beta ? plain : 0) | (longerScore >= beta ? longer : 0) |
                            (joinedLeast >= beta ? joined : 0);
  int cutBit = reaching != 0 ? std::countr_zero(reaching) : -1;
  uint64_t before = reaching != 0 ? (reaching & (0 - reaching)) - 1 : ~uint64_t{0};
  int cutScore = 0;
  int joinedBest = -kWinScore;
  int joinedBestBit = -1;
  int lastJoined = 0;  // the score of the highest joining square scored
  for (uint64_t m = joined & before; m != 0; m &= m - 1) {
    const int bit = std::countr_zero(m);
    const int score = scoreOfSquare(bit);
    if (score >= beta) {
      cutBit = bit;
      cutScore = score;
      before = (uint64_t{1} << bit) - 1;
      break;
    }
    lastJoined = score;
    if (score > joinedBest) {
      joinedBest = score;
      joinedBestBit = bit;
    }
  }
  const uint64_t tried = empty & before;  // the children before any cut-off
  // The best of those: a joining square beats the longer ones, which beat the plain ones.
  int best = -kWinScore;
  int bestBit = -1;
  if (joinedBestBit >= 0) {
    best = joinedBest;
    bestBit = joinedBestBit;
  } else if ((longer & tried) != 0) {
    best = longerScore;
    bestBit = std::countr_zero(longer & tried);
  } else if ((plain & tried) != 0) {
    best = plainScore;
    bestBit = std::countr_zero(plain & tried);
  }
  LeafChildScores r;
  if (cutBit >= 0) {
    const uint64_t square = uint64_t{1} << cutBit;
    if ((reaching & square) != 0) {
      cutScore = (plain & square) != 0    ? plainScore
                 : (longer & square) != 0 ? longerScore
                                          : scoreOfSquare(cutBit);
    }
    r.tries = SquareCount(tried) + 1;
    r.best = cutScore;
    r.bestBit = cutBit;
    r.window = best;
    r.last = cutScore;
    r.cut = true;
    return r;
  }
  r.tries = SquareCount(empty);
  r.best = best;
  r.bestBit = bestBit;
  r.window = best;
  const uint64_t top = uint64_t{1} << (63 - std::countl_zero(empty));
  r.last = (plain & top) != 0 ? plainScore : (longer & top) != 0 ? longerScore : lastJoined;
  return r;
}

// The children on the `count` squares of `empty` (at least one) of a node whose mover is `mover`
// and whose other side's longest run is `runOther` (below L), against the node's beta.
template <int L>
inline LeafChildScores ScoreLeafChildren(const MoverSquares& mover, int runOther, uint64_t empty,
                                         int count, int beta) {
  if ((empty & mover.lengthening2) != 0)
    return ScoreJoiningChildren<L>(mover, runOther, empty, beta);
  const auto& scores = kLeafScoreOfRuns<L>[static_cast<size_t>(runOther)];
  const int plainScore = scores[static_cast<size_t>(mover.run)];
  const int longerScore = scores[static_cast<size_t>(mover.run + 1)];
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
  r.last = (mover.lengthening >> (63 - std::countl_zero(empty))) & 1 ? longerScore : plainScore;
  return r;
}

}  // namespace zanthe
