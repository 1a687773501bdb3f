// The trace switched on in the middle of a search: the search takes its slow path from there,
// with every move listed and checked, and must still decide and count as without the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace zanthe {
namespace {

// The trace switched on, or on and off again, at a key poll in the middle of a node changes
// nothing the search decides or counts: moves, scores, leaves, polls and commits stay those of
// the reference engine.
TEST(TraceSwitch, SwitchingTheTraceDuringTheSearchChangesNoResult) {
  const struct {
    int n, pieces, level;
    const char* moves;
  } cases[] = {
      {3, 3, 5, "1,1"},
      {4, 4, 3, "3,1 2,4 1,3 3,3"},
      {4, 7, 4, "2,2 3,3"},
      {5, 6, 2, "1,1 4,5 4,2 1,4 3,1 3,4 3,5 4,1 5,3 2,4 1,5"},
  };
  for (const auto& c : cases) {
    const std::vector<testing::Square> moves = testing::ParseMoves(c.moves);
    const reference::Game game = testing::ReferenceGame(c.n, c.pieces, moves);
    const testing::Decision ref = reference::Decide(game, c.level);
    ASSERT_GT(ref.polls.size(), 8U) << c.moves;
    const int last = static_cast<int>(ref.polls.size());
    const int switches[][2] = {
        {1, 0}, {last / 3, 0}, {last / 3, last / 3 + 1}, {last / 2, last / 2 + 5}, {last - 1, 0}};
    for (const auto& s : switches) {
      testing::SetUpGame(c.n, c.pieces, moves);
      testing::SwitchTraceAtPolls(s[0], s[1]);
      const testing::Decision fast = testing::FastDecide(c.level);
      const std::string where = std::string(c.moves) + " trace on at poll " + std::to_string(s[0]) +
                                ", off at " + std::to_string(s[1]);
      EXPECT_EQ(fast.row, ref.row) << where;
      EXPECT_EQ(fast.col, ref.col) << where;
      EXPECT_EQ(fast.score, ref.score) << where;
      EXPECT_EQ(fast.rootBest, ref.rootBest) << where;
      EXPECT_EQ(fast.evals, ref.evals) << where;
      EXPECT_TRUE(fast.polls == ref.polls) << where;
      EXPECT_TRUE(fast.commits == ref.commits) << where;
      // And the trace shows what the reference shows from the poll that switched it on.
      EXPECT_TRUE(fast.trace == reference::Decide(game, c.level, 0, false, s[0], s[1]).trace)
          << where;
    }
  }
}

}  // namespace
}  // namespace zanthe
