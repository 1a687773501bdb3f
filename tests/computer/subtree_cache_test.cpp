// The key of the table of subtrees: two nodes share a key only when their subtrees cannot
// differ, and the order of a side's queue counts only where the subtree can take those pieces
// off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/parallel_search.h"
#include "computer/search_work.h"
#include "computer/subtree_cache.h"
#include "engine_fixture.h"
#include "rules/plies.h"

namespace zanthe {
namespace {

// The position after the placements, WHITE first, on a board with the piece limit.
PlyPosition Played(const char* moves, int limit) {
  PlyPosition pos;
  int side = kWhite;
  for (const reference::Square& s : testing::ParseMoves(moves)) {
    PlaceOnPly(pos, side, SquareBit(s.row, s.col), limit);
    side = Opponent(side);
  }
  return pos;
}

struct Node {
  const char* moves;
  int limit = 7;
  int side = kWhite;
  int left = 2;
  int alpha = -kWinScore;
  int beta = kWinScore;
};

SubtreeKey KeyOf(const Node& n) {
  return MakeSubtreeKey(Played(n.moves, n.limit), n.side, n.left, n.alpha, n.beta, 4, n.limit);
}

TEST(SubtreeKey, SameOnlyWhereTheSubtreesCannotDiffer) {
  const struct {
    const char* what;
    Node a, b;
    bool same;
  } cases[] = {
      {"WHITE's pieces placed in another order, nothing taken off within the subtree",
       {"1,1 4,4 2,2 3,3"},
       {"2,2 4,4 1,1 3,3"},
       true},
      {"the same, BLACK's order", {"1,1 4,4 2,2 3,3"}, {"1,1 3,3 2,2 4,4"}, true},
      {"at the limit the oldest piece goes first: its order counts",
       {"1,1 4,4 2,2 3,3", 2},
       {"2,2 4,4 1,1 3,3", 2},
       false},
      {"at the limit, with one placement each left, the newer piece's order does not count",
       {"1,1 4,4 2,2 3,3 1,2 4,3", 3, kWhite, 1},
       {"1,1 4,4 1,2 3,3 2,2 4,3", 3, kWhite, 1},
       true},
      {"the same with two WHITE placements left: its second oldest goes too",
       {"1,1 4,4 2,2 3,3 1,2 4,3", 3, kWhite, 2},
       {"1,1 4,4 1,2 3,3 2,2 4,3", 3, kWhite, 2},
       false},
      {"another square", {"1,1 4,4"}, {"1,2 4,4"}, false},
      {"the other side to move", {"1,1 4,4", 7, kWhite}, {"1,1 4,4", 7, kBlack}, false},
      {"another number of plies left", {"1,1 4,4", 7, kWhite, 2}, {"1,1 4,4", 7, kWhite, 3}, false},
      {"another alpha", {"1,1 4,4", 7, kWhite, 2, 0}, {"1,1 4,4", 7, kWhite, 2, 1}, false},
      {"another beta", {"1,1 4,4", 7, kWhite, 2, 0, 5}, {"1,1 4,4", 7, kWhite, 2, 0, 6}, false},
      {"another piece limit", {"1,1 4,4", 6}, {"1,1 4,4", 7}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameKey(KeyOf(c.a), KeyOf(c.b)), c.same) << c.what;
  // The line length is part of the key as well.
  const PlyPosition pos = Played("1,1 4,4", 7);
  EXPECT_FALSE(SameKey(MakeSubtreeKey(pos, kWhite, 2, 0, 5, 4, 7),
                       MakeSubtreeKey(pos, kWhite, 2, 0, 5, 5, 7)));
}

// Where the key says two queues' order cannot show, the searches from both positions decide
// alike in every detail: the one's subtrees stand for the other's.
TEST(SubtreeKey, PositionsSharingAKeySearchAlike) {
  const struct {
    int n, limit, level;
    const char* a;
    const char* b;
  } cases[] = {
      // No piece is taken off before the search ends.
      {4, 7, 5, "1,1 4,4 2,2 3,3", "2,2 4,4 1,1 3,3"},
      {5, 11, 3, "1,1 5,5 3,3 2,4 4,2", "4,2 2,4 3,3 5,5 1,1"},
      // At the limit, two placements of each side in the search: WHITE's two oldest pieces go,
      // the order of its two newest does not show.
      {4, 4, 3, "1,1 4,4 2,2 3,3 1,2 4,3 2,1 3,4", "1,1 4,4 2,2 3,3 2,1 4,3 1,2 3,4"},
  };
  for (const auto& c : cases) {
    testing::SetUpGame(c.n, c.limit, testing::ParseMoves(c.a));
    const testing::Decision a = testing::FastDecide(c.level);
    testing::SetUpGame(c.n, c.limit, testing::ParseMoves(c.b));
    const testing::Decision b = testing::FastDecide(c.level);
    const std::string where = std::string(c.a) + " / " + c.b;
    EXPECT_EQ(a.row, b.row) << where;
    EXPECT_EQ(a.col, b.col) << where;
    EXPECT_EQ(a.rootBest, b.rootBest) << where;
    EXPECT_EQ(a.evals, b.evals) << where;
    EXPECT_TRUE(a.polls == b.polls) << where;
    EXPECT_TRUE(a.commits == b.commits) << where;
  }
}

// Benchmarks that repeat a search empty the tables first, or a repetition would find the whole
// search of the one before it there.
TEST(SubtreeTables, ForgottenTablesHoldNoSubtree) {
  const auto held = [] {
    int n = 0;
    for (const SubtreeEntry& e : searchThreads.gameTable.entry) n += e.evals != 0 ? 1 : 0;
    return n;
  };
  testing::TakeSubtreesFromTable(true);
  testing::SetUpGame(5, 11, testing::ParseMoves("3,3 2,2"));
  const testing::Decision first = testing::FastDecide(5);
  EXPECT_GT(held(), 0);
  ForgetSubtrees();
  EXPECT_EQ(held(), 0);
  const testing::Decision again = testing::FastDecide(5);
  testing::TakeSubtreesFromTable(false);
  EXPECT_EQ(first.evals, again.evals);
  EXPECT_TRUE(first.polls == again.polls);
}

}  // namespace
}  // namespace zanthe
