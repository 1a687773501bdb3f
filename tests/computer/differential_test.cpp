// The fast engine against the reference engine on generated positions: random legal games from
// the empty board on every size and piece limit, searched at every level the size allows in a
// test run, with the move, the scores, the leaf count, the iterations, every key poll and every
// commit compared.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "computer/parallel_search.h"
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
  // Polls skipped inside subtrees taken from the table count, but record nothing.
  bool pollsSame = fast.polls.size() == ref.polls.size();
  for (size_t i = 0; pollsSame && i < fast.polls.size(); ++i)
    pollsSame = fast.polls[i] == testing::kSkippedPoll || fast.polls[i] == ref.polls[i];
  EXPECT_TRUE(pollsSame) << where << ": key polls differ (" << fast.polls.size() << " against "
                         << ref.polls.size() << ")";
  EXPECT_TRUE(fast.commits == ref.commits) << where << ": commits differ (" << fast.commits.size()
                                           << " against " << ref.commits.size() << ")";
  size_t same = 0;
  while (same < fast.trace.size() && same < ref.trace.size() && fast.trace[same] == ref.trace[same])
    ++same;
  EXPECT_TRUE(fast.trace == ref.trace)
      << where << ": the trace differs at step " << same << " of " << ref.trace.size() << ": \""
      << (same < fast.trace.size() ? fast.trace[same] : "") << "\" against \""
      << (same < ref.trace.size() ? ref.trace[same] : "") << "\"";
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
  int traced = 0;
  uint64_t skippedPolls = 0;  // polls inside subtrees taken from the table
};

uint64_t SkippedPolls(const Decision& d) {
  uint64_t n = 0;
  for (const reference::PollPoint& p : d.polls) n += p == testing::kSkippedPoll ? 1U : 0U;
  return n;
}

// A stop, and the trace switched on and off, at key polls (0: none).
struct PollActs {
  int stopAt = 0;
  bool accept = false;
  int traceOn = 0;
  int traceOff = 0;
};

// The fast engine's decision both ways: meeting every poll, and taking subtrees from the table
// as the game does.
void FastBothWays(int n, int limit, const std::vector<Square>& moves, int level,
                  const PollActs& acts, const Decision& ref, const std::string& where,
                  Coverage& seen) {
  testing::SetUpGame(n, limit, moves);
  testing::SwitchTraceAtPolls(acts.traceOn, acts.traceOff);
  ExpectSame(testing::FastDecide(level, acts.stopAt, acts.accept), ref, where);
  testing::TakeSubtreesFromTable(true);
  testing::SetUpGame(n, limit, moves);
  testing::SwitchTraceAtPolls(acts.traceOn, acts.traceOff);
  const Decision fromTable = testing::FastDecide(level, acts.stopAt, acts.accept);
  testing::TakeSubtreesFromTable(false);
  ExpectSame(fromTable, ref, where + " with the table");
  seen.skippedPolls += SkippedPolls(fromTable);
}

void CompareOn(std::mt19937& rng, int n, int limit, int level, Coverage& seen) {
  const int length = std::uniform_int_distribution<int>(0, 3 * n * n)(rng);
  const std::vector<Square> moves = RandomGame(rng, n, limit, length);
  const std::string where = Describe(n, limit, level, moves);
  const reference::Game game = testing::ReferenceGame(n, limit, moves);
  const Decision ref = reference::Decide(game, level);
  FastBothWays(n, limit, moves, level, {}, ref, where, seen);

  if (ref.rootBest == 32767) ++seen.wins;
  if (ref.rootBest == -32767) ++seen.losses;
  if (game.queue[game.sideToMove][0][0] == limit) ++seen.removals;

  // Stopped at one of its polls, as by Esc, with and without accepting the committed move.
  if (ref.polls.size() > 1) {
    const int at = std::uniform_int_distribution<int>(1, static_cast<int>(ref.polls.size()))(rng);
    const bool accept = (rng() & 1) != 0;
    const Decision refStopped = reference::Decide(game, level, at, accept);
    FastBothWays(n, limit, moves, level, {at, accept, 0, 0}, refStopped,
                 where + " stopped at poll " + std::to_string(at), seen);
    ++seen.aborts;
    if (refStopped.abortReason == 5) ++seen.accepted;
  }

  // The trace switched on at a poll, inside a node's leaves or between its moves, and off again
  // a few polls later, or left on to the end of a small search.
  // Drawn from a generator of their own, so that the positions stay those of the seed.
  std::mt19937 pick(static_cast<uint32_t>(ref.evals * 31 + ref.polls.size()));
  if (ref.polls.size() > 1 && pick() % 4 == 0) {
    const int polls = static_cast<int>(ref.polls.size());
    const int on = std::uniform_int_distribution<int>(1, polls)(pick);
    const int off = polls < 200 && pick() % 3 == 0 ? 0 : on + 1 + static_cast<int>(pick() % 8);
    const Decision refTraced = reference::Decide(game, level, 0, false, on, off);
    FastBothWays(n, limit, moves, level, {0, false, on, off}, refTraced,
                 where + " traced from poll " + std::to_string(on) + " to " + std::to_string(off),
                 seen);
    ++seen.traced;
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
  EXPECT_GT(seen.traced, 0);
  EXPECT_GT(seen.skippedPolls, 0U);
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
  EXPECT_GT(seen.skippedPolls, 0U);
}

// The same comparisons with the root's moves shared among threads. Every iteration from the
// second shares here and the root waits for the helpers, so that even small searches take their
// root moves from them, and the stops at random polls fall inside subtrees that helpers searched.
class SharedRoot : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    SetSearchThreads(GetParam());
    threshold = SharingThreshold();
    SetSharingThreshold(0);
    SetWaitsForQueuedMoves(true);
  }
  void TearDown() override {
    SetWaitsForQueuedMoves(false);
    SetSharingThreshold(threshold);
    SetSearchThreads(1);
  }
  uint64_t threshold = 0;
};

TEST_P(SharedRoot, MatchesTheReference) {
  std::mt19937 rng(20261224);
  Coverage seen;
  const uint64_t takenBefore = ChildrenTaken(1);
  const uint64_t takenBelowBefore = ChildrenTaken(2);
  for (int n = 3; n <= 6; ++n) {
    for (int limit = LowestPieceLimit(n); limit <= HighestPieceLimit(n); ++limit) {
      for (int level = 1; level <= MaxLevel(n); ++level) {
        const int positions = n == 3 ? 30 : n == 4 ? 12 : n == 5 ? 10 : 8;
        for (int i = 0; i < positions; ++i) {
          CompareOn(rng, n, limit, level, seen);
          if (HasFailure()) return;
        }
      }
    }
  }
  const struct { int n, level, positions; } deeper[] = {{4, 6, 3}, {5, 3, 3}, {6, 3, 2}};
  for (const auto& run : deeper) {
    for (int i = 0; i < run.positions; ++i) {
      const int limit = std::uniform_int_distribution<int>(LowestPieceLimit(run.n),
                                                           HighestPieceLimit(run.n))(rng);
      CompareOn(rng, run.n, limit, run.level, seen);
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(seen.losses, 0);
  EXPECT_GT(seen.accepted, 0);
  EXPECT_GT(seen.aborts - seen.accepted, 0);
  EXPECT_GT(seen.skippedPolls, 0U);
  // With helpers, many moves of the root and of the node below it came from them.
  if (GetParam() > 1) {
    EXPECT_GT(ChildrenTaken(1) - takenBefore, 100U);
    EXPECT_GT(ChildrenTaken(2) - takenBelowBefore, 100U);
  }
}

// The lower best-move lines, which the reference does not model: with helpers they are those
// of the search on one thread.
TEST_P(SharedRoot, BestLinesAreThoseOfOneThread) {
  std::mt19937 rng(99);
  struct Case {
    int n, limit, level;
    std::vector<Square> moves;
    std::vector<Move> lines;
  };
  std::vector<Case> cases;
  for (int i = 0; i < 40; ++i) {
    const int n = 3 + i % 4;
    const int level = n == 3 ? 7 : n == 4 ? 5 : 3;
    const int limit =
        std::uniform_int_distribution<int>(LowestPieceLimit(n), HighestPieceLimit(n))(rng);
    const int length = std::uniform_int_distribution<int>(0, 2 * n)(rng);
    cases.push_back({n, limit, level, RandomGame(rng, n, limit, length), {}});
  }
  SetSearchThreads(1);
  for (Case& c : cases) {
    testing::SetUpGame(c.n, c.limit, c.moves);
    testing::FastDecide(c.level);
    c.lines = testing::BestLinesOfLastDecision();
  }
  SetSearchThreads(GetParam());
  for (const bool fromTable : {false, true}) {
    testing::TakeSubtreesFromTable(fromTable);
    for (const Case& c : cases) {
      testing::SetUpGame(c.n, c.limit, c.moves);
      testing::FastDecide(c.level);
      EXPECT_TRUE(testing::BestLinesOfLastDecision() == c.lines)
          << Describe(c.n, c.limit, c.level, c.moves) << (fromTable ? " with the table" : "");
    }
  }
  testing::TakeSubtreesFromTable(false);
}

INSTANTIATE_TEST_SUITE_P(Threads, SharedRoot, ::testing::Values(1, 2, 8));

}  // namespace
}  // namespace zanthe
