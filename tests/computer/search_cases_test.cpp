// The search's decisions in the positions that pin its rules down: a win found in the first
// iteration, the earlier of two wins, every move losing, the empty 3 x 3 board, and the move
// tried after a sibling seeing the sibling's position.
#include <gtest/gtest.h>

#include <string>

#include "computer/search_core.h"
#include "computer/search_hooks.h"
#include "engine_fixture.h"
#include "game/game_context.h"

namespace zanthe {
namespace {

struct SearchCase {
  const char* name;
  int n, pieces, level;
  const char* moves;
  int row, col, score, rootBest, iterations;
  int firstCommitIteration;  // 0: nothing committed by the search
};

TEST(SearchCases, DecisionsOfTheSearch) {
  const SearchCase cases[] = {
      // WHITE completes row 3 with its fifth root move; iteration 1 commits it and stops.
      {"win in iteration 1", 3, 3, 4, "3,1 1,1 3,2 1,2", 3, 3, 32767, 32767, 1, 1},
      // Rows 2 and 4 can both be completed: (2, 4) comes first in scan order.
      {"two wins", 4, 7, 3, "2,1 1,1 2,2 1,2 2,3 1,4 4,1 3,1 4,2 3,3 4,3 3,4", 2, 4, 32767, 32767,
       1, 1},
      // BLACK threatens (1, 4) and (4, 1); whichever WHITE blocks, BLACK completes the other.
      // Iteration 2 finds every move lost and commits nothing: the first empty square is
      // played with score 0.
      {"every move loses", 4, 7, 2, "2,3 1,1 3,2 1,2 4,4 1,3 4,3 2,1 3,4 3,1", 1, 4, 0, -32767, 2,
       0},
      // Every first placement scores 0 after the reply: the first square is played.
      {"empty 3 x 3 at level 1", 3, 3, 1, "", 1, 1, 0, 0, 2, 2},
  };
  for (const SearchCase& c : cases) {
    testing::SetUpGame(c.n, c.pieces, testing::ParseMoves(c.moves));
    const testing::Decision d = testing::FastDecide(c.level);
    EXPECT_EQ(d.kind, 1) << c.name;
    EXPECT_EQ(d.row, c.row) << c.name;
    EXPECT_EQ(d.col, c.col) << c.name;
    EXPECT_EQ(d.score, c.score) << c.name;
    EXPECT_EQ(d.rootBest, c.rootBest) << c.name;
    EXPECT_EQ(d.iterations, c.iterations) << c.name;
    if (c.firstCommitIteration == 0) {
      EXPECT_TRUE(d.commits.empty()) << c.name;
    } else {
      ASSERT_FALSE(d.commits.empty()) << c.name;
      EXPECT_EQ(d.commits.front().iterDepth, c.firstCommitIteration) << c.name;
    }
    // The first poll comes before the first move of the search, then every fourth move.
    ASSERT_FALSE(d.polls.empty()) << c.name;
    EXPECT_EQ(d.polls.front().evals, 0u) << c.name;
    EXPECT_EQ(d.polls.front().moveIndex, 1) << c.name;
  }
}

TEST(SearchCases, LevelOneCommitsTheBestTwoPlacementMove) {
  // WHITE's best first placement on an empty 4 x 4 board looks two placements ahead.
  testing::SetUpGame(4, 4, {});
  const testing::Decision d = testing::FastDecide(1);
  EXPECT_EQ(d.iterations, 2);
  ASSERT_FALSE(d.commits.empty());
  for (const auto& commit : d.commits) EXPECT_EQ(commit.iterDepth, 2);
  EXPECT_EQ(d.row, d.commits.back().row);
  EXPECT_EQ(d.col, d.commits.back().col);
}

TEST(SearchCases, ASiblingMoveSeesTheSamePositionAsTheFirst) {
  // WHITE is at its limit of 4: every placement in the search removes (1, 1) first.
  testing::SetUpGame(4, 4, testing::ParseMoves("1,1 4,4 1,2 4,3 2,3 3,3 3,2 2,4"));
  LoadGameIntoPlies(ctx.gameBoard, ctx.sideToMove);
  ctx.settings.traceMode = 0;
  ctx.search.traceNow = 0;
  MoveList& list = ctx.plies.moveLists[1];
  list.m[0].kind = 2;
  list.m[1] = Placement(1, 3);
  list.m[2] = Placement(1, 4);
  Board before, after;
  PlyToBoard(1, before);

  search_detail::TryMove<QuietHooks>(1, 1);
  PlyToBoard(1, after);
  EXPECT_EQ(after.cell[1][1], 0);
  EXPECT_EQ(after.cell[1][3], -1);
  search_detail::UndoTryMove<QuietHooks>(1);
  PlyToBoard(1, after);
  EXPECT_EQ(after, before);

  search_detail::TryMove<QuietHooks>(1, 2);
  PlyToBoard(1, after);
  EXPECT_EQ(after.cell[1][1], 0);  // the same oldest piece goes again
  EXPECT_EQ(after.cell[1][2], -1);
  EXPECT_EQ(after.cell[1][3], 0);
  EXPECT_EQ(after.cell[1][4], -1);
  EXPECT_EQ(after.cell[0][1], 4);
  // WHITE's queue: the newest piece (1, 4) last, and (1, 2) now the oldest.
  const PieceRing& ring = ctx.plies.ply[1].ring[kWhite];
  ASSERT_EQ(ring.length, 4);
  EXPECT_EQ(ring.square[(ring.head + 3) % 4], SquareBit(1, 4));
  EXPECT_EQ(ring.square[ring.head], SquareBit(1, 2));
}

}  // namespace
}  // namespace zanthe
