// The children of a last-ply node scored from masks, against the move loop they stand for: each
// child in move order, its run counted on the board, the best kept, a cut-off at beta.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "computer/last_ply_scores.h"
#include "computer/run_growth.h"
#include "rules/plies.h"

namespace zanthe {
namespace {

template <int L>
LeafChildScores ByTheMoveLoop(uint64_t mine, int runOther, uint64_t empty, int beta) {
  LeafChildScores r;
  int best = -kWinScore;
  int bestBefore = -kWinScore;
  for (uint64_t m = empty; m != 0; m &= m - 1) {
    const int bit = std::countr_zero(m);
    const int run = LongestRun(mine | (uint64_t{1} << bit), L);
    const int score = run >= L ? kWinScore : LineScores[run] - LineScores[runOther];
    ++r.tries;
    r.last = score;
    if (score > best) {
      bestBefore = best;
      best = score;
      r.bestBit = bit;
    }
    if (best >= beta) {
      r.cut = true;
      break;
    }
  }
  r.best = best;
  r.window = r.cut ? bestBefore : best;
  return r;
}

uint64_t RandomSubset(std::mt19937_64& rng, uint64_t of, int percent) {
  uint64_t m = 0;
  for (uint64_t s = of; s != 0; s &= s - 1)
    if (static_cast<int>(rng() % 100) < percent) m |= s & (0 - s);
  return m;
}

struct Reached {
  int firstCuts = 0;    // the first child cut off
  int lateCuts = 0;     // a later one did
  int ties = 0;         // several tried children had the best score, none cutting off
  int joining = 0;      // some child joined runs into one of run + 2 or more
  int joiningCuts = 0;  // and such a child cut off
  int wins = 0;         // some child completed a line
};

template <int L>
void CompareOnRandomNodes(std::mt19937_64& rng, Reached& reached) {
  const uint64_t board = kBoardMasks[L];
  for (int i = 0; i < 20000; ++i) {
    const uint64_t mine = RandomSubset(rng, board, static_cast<int>(rng() % 60));
    const int run = LongestRun(mine, L);
    if (run >= L) continue;
    const uint64_t empty = RandomSubset(rng, board & ~mine, 30 + static_cast<int>(rng() % 70));
    if (empty == 0) continue;
    MoverSquares mover;
    mover.mine = mine;
    mover.run = run;
    mover.lengthening = LengtheningSquares(mine, run);
    mover.lengthening2 = run + 1 < L ? LengtheningSquares(mine, run + 1) : 0;
    const int runOther = static_cast<int>(rng() % L);
    // Betas about the scores the children can have, and the extremes.
    const int scoreNear = static_cast<int>(rng() % (L + 1));
    const int near = scoreNear >= L ? kWinScore : LineScores[scoreNear] - LineScores[runOther];
    const int betas[] = {near, near + 1, -kWinScore + 1, kWinScore};
    const int beta = betas[rng() % 4];

    const LeafChildScores expected = ByTheMoveLoop<L>(mine, runOther, empty, beta);
    const LeafChildScores got =
        ScoreLeafChildren<L>(mover, mover, runOther, empty, std::popcount(empty), beta);
    const std::string where = "L " + std::to_string(L) + " mine " + std::to_string(mine) +
                              " empty " + std::to_string(empty) + " other's run " +
                              std::to_string(runOther) + " beta " + std::to_string(beta);
    EXPECT_EQ(got.tries, expected.tries) << where;
    EXPECT_EQ(got.best, expected.best) << where;
    EXPECT_EQ(got.bestBit, expected.bestBit) << where;
    EXPECT_EQ(got.window, expected.window) << where;
    EXPECT_EQ(got.last, expected.last) << where;
    EXPECT_EQ(got.cut, expected.cut) << where;
    // The node's score, with the longer runs' squares measured once for its siblings and
    // measured for it alone.
    const MoverRuns runs = mover;
    const LeafNodeScore nodes[] = {
        ScoreLeafNode<L>(mover, mover, runOther, empty, std::popcount(empty), beta),
        ScoreLeafNode<L>(runs, runOther, empty, std::popcount(empty), beta)};
    for (const LeafNodeScore& node : nodes) {
      EXPECT_EQ(node.best, expected.best) << where;
      EXPECT_EQ(node.tries, expected.tries) << where;
      EXPECT_EQ(node.bestBit, expected.bestBit) << where;
    }
    if (::testing::Test::HasFailure()) return;

    const bool joins = (empty & mover.lengthening2) != 0;
    reached.firstCuts += expected.cut && expected.tries == 1;
    reached.lateCuts += expected.cut && expected.tries > 1;
    reached.joining += joins;
    reached.joiningCuts += joins && expected.cut && (mover.lengthening2 >> expected.bestBit) & 1;
    reached.wins += expected.best == kWinScore;
    if (!expected.cut) {
      int withBest = 0;
      for (uint64_t m = empty; m != 0; m &= m - 1) {
        const int r = LongestRun(mine | (m & (0 - m)), L);
        withBest += (r >= L ? kWinScore : LineScores[r] - LineScores[runOther]) == expected.best;
      }
      reached.ties += withBest > 1;
    }
  }
}

TEST(LastPlyScores, MasksGiveWhatTheMoveLoopGives) {
  std::mt19937_64 rng(20261225);
  Reached reached;
  CompareOnRandomNodes<3>(rng, reached);
  CompareOnRandomNodes<4>(rng, reached);
  CompareOnRandomNodes<5>(rng, reached);
  CompareOnRandomNodes<6>(rng, reached);
  EXPECT_GT(reached.firstCuts, 0);
  EXPECT_GT(reached.lateCuts, 0);
  EXPECT_GT(reached.ties, 0);
  EXPECT_GT(reached.joining, 0);
  EXPECT_GT(reached.joiningCuts, 0);
  EXPECT_GT(reached.wins, 0);
}

TEST(LastPlyScores, SquareCountCountsEverySquare) {
  std::mt19937_64 rng(5);
  for (int i = 0; i < 1000; ++i) {
    const uint64_t m = rng() & rng();
    EXPECT_EQ(SquareCount(m), std::popcount(m)) << m;
  }
  EXPECT_EQ(SquareCount(0), 0);
  EXPECT_EQ(SquareCount(~uint64_t{0}), 64);
}

}  // namespace
}  // namespace zanthe
