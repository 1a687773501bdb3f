// The fast engine against the reference engine on generated positions: random legal games from
// the empty board on every size and piece limit, searched at every level the size allows in a
// test run, with the move, the scores, the leaf count, the iterations, every key poll and every
// commit compared.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "rules/board.h"

namespace zanthe {
namespace {

using testing::Decision;
using testing::Square;

std::string Describe(int n, int limit, int level, const std::vector<Square>& moves) {
  std::ostringstream out;
  out << "size " << n << " pieces " << limit << " level " << level << " moves \"";
  for (size_t i = 0; i < moves.size(); ++i)
    out << (i ? " " : "") << moves[i].row << "," << moves[i].col;
  out << "\"";
  return out.str();
}

void ExpectSame(const Decision& fast, const Decision& ref, const std::string& where) {
  EXPECT_EQ(fast.kind, ref.kind) << where;
  EXPECT_EQ(fast.row, ref.row) << where;
  EXPECT_EQ(fast.col, ref.col) << where;
  EXPECT_EQ(fast.score, ref.score) << where;
  EXPECT_EQ(fast.rootBest, ref.rootBest) << where;
  EXPECT_EQ(fast.evals, ref.evals) << where;
  EXPECT_EQ(fast.iterations, ref.iterations) << where;
  EXPECT_EQ(fast.abortReason, ref.abortReason) << where;
  EXPECT_TRUE(fast.polls == ref.polls) << where << ": key polls differ (" << fast.polls.size()
                                       << " against " << ref.polls.size() << ")";
  EXPECT_TRUE(fast.commits == ref.commits) << where << ": commits differ (" << fast.commits.size()
                                           << " against " << ref.commits.size() << ")";
}

// A random game from the empty board that stops before any line is complete, so the side to
// move has something to decide.
std::vector<Square> RandomGame(std::mt19937& rng, int n, int limit, int length) {
  std::vector<Square> moves;
  reference::Game g = reference::NewGame(n, limit);
  for (int i = 0; i < length; ++i) {
    std::vector<Square> empty;
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= n; ++c)
        if (g.board[r][c] == 0) empty.push_back({r, c});
    const Square s = empty[std::uniform_int_distribution<size_t>(0, empty.size() - 1)(rng)];
    reference::Game next = g;
    reference::Play(next, s.row, s.col);
    if (reference::HasLine(next, 1) || reference::HasLine(next, 2)) break;
    g = next;
    moves.push_back(s);
  }
  return moves;
}

// The deepest level searched on each board size; deeper searches on the larger boards take
// longer than a test run should.
int MaxLevel(int n) {
  return n == 3 ? 9 : n == 4 ? 4 : n == 5 ? 2 : 1;
}

struct Coverage {
  int wins = 0;      // the side to move has a won position
  int losses = 0;    // every root move loses
  int removals = 0;  // the side to move is at its limit, so the search removes pieces
  int aborts = 0;
  int accepted = 0;
};

void CompareOn(std::mt19937& rng, int n, int limit, int level, Coverage& seen) {
  const int length = std::uniform_int_distribution<int>(0, 3 * n * n)(rng);
  const std::vector<Square> moves = RandomGame(rng, n, limit, length);
  const std::string where = Describe(n, limit, level, moves);
  const reference::Game game = testing::ReferenceGame(n, limit, moves);
  const Decision ref = reference::Decide(game, level);
  testing::SetUpGame(n, limit, moves);
  const Decision fast = testing::FastDecide(level);
  ExpectSame(fast, ref, where);

  if (ref.rootBest == 32767) ++seen.wins;
  if (ref.rootBest == -32767) ++seen.losses;
  if (game.queue[game.sideToMove][0][0] == limit) ++seen.removals;

  // Stopped at one of its polls, as by Esc, with and without accepting the committed move.
  if (ref.polls.size() > 1) {
    const int at = std::uniform_int_distribution<int>(1, static_cast<int>(ref.polls.size()))(rng);
    const bool accept = (rng() & 1) != 0;
    const Decision refStopped = reference::Decide(game, level, at, accept);
    testing::SetUpGame(n, limit, moves);
    const Decision fastStopped = testing::FastDecide(level, at, accept);
    ExpectSame(fastStopped, refStopped, where + " stopped at poll " + std::to_string(at));
    ++seen.aborts;
    if (refStopped.abortReason == 5) ++seen.accepted;
  }
}

TEST(Differential, FastEngineMatchesTheReference) {
  std::mt19937 rng(20261222);
  Coverage seen;
  for (int n = 3; n <= 6; ++n) {
    for (int limit = LowestPieceLimit(n); limit <= HighestPieceLimit(n); ++limit) {
      for (int level = 1; level <= MaxLevel(n); ++level) {
        const int positions = n == 3 ? 120 : n == 4 ? 40 : n == 5 ? 30 : 20;
        for (int i = 0; i < positions; ++i) {
          CompareOn(rng, n, limit, level, seen);
          if (HasFailure()) return;
        }
      }
    }
  }
  // The generated games reach the cases that matter.
  EXPECT_GT(seen.wins, 0);
  EXPECT_GT(seen.losses, 0);
  EXPECT_GT(seen.removals, 0);
  EXPECT_GT(seen.accepted, 0);
}

// A few deeper searches on the larger boards, early in the game where the trees stay small
// enough for a test run.
TEST(Differential, DeeperLevelsOnLargerBoards) {
  std::mt19937 rng(7);
  Coverage seen;
  const struct {
    int n, level, positions;
  } runs[] = {{4, 6, 6}, {4, 8, 2}, {5, 3, 6}, {5, 4, 2}, {6, 2, 6}, {6, 3, 2}};
  for (const auto& run : runs) {
    for (int i = 0; i < run.positions; ++i) {
      const int limit = std::uniform_int_distribution<int>(LowestPieceLimit(run.n),
                                                           HighestPieceLimit(run.n))(rng);
      CompareOn(rng, run.n, limit, run.level, seen);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace zanthe
