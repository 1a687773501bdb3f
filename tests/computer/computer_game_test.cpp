// The computer playing both sides of whole games through the game's own turn code: every move
// it plays is the reference engine's decision for the same position, and the board after it is
// the reference's board.
#include <gtest/gtest.h>

#include "computer/computer_player.h"
#include "game/game_context.h"
#include "interface/computer_turn.h"
#include "reference_engine.h"
#include "rules/lines.h"
#include "support/game_fixture.h"

namespace zanthe {
namespace {

class ComputerGameTest : public testing::GameFixture {};

TEST_F(ComputerGameTest, BothSidesPlayTheReferenceDecisionsToTheEnd) {
  const struct { int n, pieces, level; } games[] = {{3, 3, 3}, {4, 5, 2}, {5, 7, 1}, {6, 10, 1}};
  for (const auto& g : games) {
    SCOPED_TRACE(::testing::Message() << g.n << " x " << g.n << " level " << g.level);
    NewGame(g.n, g.pieces);
    ctx.settings.playerType[1] = ctx.settings.playerType[2] = kCmp;
    ctx.settings.level = static_cast<int16_t>(g.level);
    reference::Game ref = reference::NewGame(g.n, g.pieces);
    int moves = 0;
    for (; moves < 40; ++moves) {
      UpdateLineScores(ctx.gameBoard, ctx.sideToMove);
      if (ctx.lines.score[1] == kWinScore || ctx.lines.score[2] == kWinScore) break;
      const reference::Decision expected = reference::Decide(ref, g.level);
      const int side = ctx.sideToMove;
      ASSERT_EQ(ComputerMove(ctx.gameBoard), StopReason::kNone);
      ASSERT_FALSE(ctx.search.abortSearch);
      // The square played is the newest in the mover's queue; its score is the committed
      // move's, 0 for the first empty square played when nothing was committed.
      const PlacementQueue& q = ctx.placementQueue[side];
      EXPECT_EQ(q.entry[q.count].row, expected.row) << "move " << moves + 1;
      EXPECT_EQ(q.entry[q.count].col, expected.col) << "move " << moves + 1;
      const Move& committed = ctx.search.committed;
      EXPECT_EQ(committed.IsPlacement() ? committed.score : 0, expected.score)
          << "move " << moves + 1;
      EXPECT_EQ(ctx.search.evalCount, expected.evals) << "move " << moves + 1;
      reference::Play(ref, expected.row, expected.col);
      for (int r = 0; r <= g.n; ++r)
        for (int c = 0; c <= g.n; ++c)
          ASSERT_EQ(ctx.gameBoard.cell[r][c], ref.board[r][c]) << "move " << moves + 1;
      ctx.sideToMove = static_cast<int16_t>(Opponent(ctx.sideToMove));
      if (HasFailure()) return;
    }
    EXPECT_GT(moves, 0);
  }
}

}  // namespace
}  // namespace zanthe
