// The leaf evaluation: the two sides' line scores, a complete line deciding, the side to move's
// own line first.
#include <gtest/gtest.h>

#include <vector>

#include "computer/leaf_score.h"
#include "engine_fixture.h"
#include "game/game_context.h"
#include "rules/board.h"
#include "rules/plies.h"

namespace zanthe {
namespace {

struct LeafCase {
  const char* name;
  int n;
  int toMove;
  std::vector<testing::Square> white, black;
  int expected;
};

TEST(LeafValue, ScoresSeenFromTheSideToMove) {
  const std::vector<LeafCase> cases = {
      {"side to move has a full line", 3, kWhite, {{1, 1}, {2, 2}, {3, 3}}, {{1, 2}}, 32767},
      {"only the other side has one", 3, kBlack, {{3, 1}, {3, 2}, {3, 3}}, {{1, 1}}, -32767},
      {"both have one: the side to move's counts",
       4,
       kBlack,
       {{1, 1}, {1, 2}, {1, 3}, {1, 4}},
       {{2, 1}, {3, 1}, {4, 1}, {1, 1}},
       32767},
      {"two in a row against one isolated piece", 3, kWhite, {{2, 1}, {2, 2}}, {{3, 3}}, 50},
      {"the same for BLACK to move", 3, kBlack, {{3, 3}}, {{2, 1}, {2, 2}}, 50},
      {"no piece of the side to move", 4, kWhite, {}, {{2, 2}, {3, 3}, {4, 4}}, -300},
      {"equal longest runs", 5, kBlack, {{1, 1}, {2, 2}, {5, 5}}, {{4, 1}, {4, 2}}, 0},
  };
  for (const LeafCase& c : cases) {
    testing::SetUpGame(c.n, HighestPieceLimit(c.n), {});
    for (const auto& s : c.white) ctx.gameBoard.cell[s.row][s.col] = -1;
    for (const auto& s : c.black) ctx.gameBoard.cell[s.row][s.col] = 1;
    const int toMove = LongestRun(SidePieces(ctx.gameBoard, c.toMove, c.n));
    const int other = LongestRun(SidePieces(ctx.gameBoard, Opponent(c.toMove), c.n));
    // The placements as the search counts them at a leaf: the empty squares, none once a line
    // is complete.
    const int empty = c.n * c.n - static_cast<int>(c.white.size() + c.black.size());
    const int placements = toMove >= c.n || other >= c.n ? 0 : empty;
    EXPECT_EQ(LeafValue(toMove, other, placements, c.n), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace zanthe
