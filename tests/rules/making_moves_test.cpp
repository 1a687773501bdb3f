// Playing moves in the real game: the oldest-piece rule, lines judged after the removal, the move
// report and the position history.
#include <gtest/gtest.h>

#include "interface/board_display.h"
#include "rules/lines.h"
#include "support/game_fixture.h"

namespace zanthe {
namespace {

using testing::GameFixture;

class MakingMovesTest : public GameFixture {};

TEST_F(MakingMovesTest, FifthPieceWithALimitOfFourRemovesTheOldest) {
  NewGame(4, 4);
  Put(1, {{1, 1}, {2, 2}, {3, 3}, {4, 1}});
  Play(4, 4);
  EXPECT_EQ(ctx.gameBoard.cell[1][1], 0);
  EXPECT_EQ(ctx.gameBoard.cell[4][4], -1);
  EXPECT_EQ(ctx.gameBoard.cell[0][1], 4);
  const PlacementQueue& q = ctx.placementQueue[1];
  EXPECT_EQ(q.count, 4);
  EXPECT_EQ(q.entry[1].row, 2);  // oldest is now (2, 2)
  EXPECT_EQ(q.entry[4].row, 4);
  EXPECT_EQ(q.entry[4].col, 4);
  EXPECT_EQ(Text(7, 29, 4), "4,4 ");
  EXPECT_EQ(ctx.historySlot, 1);
  EXPECT_EQ(ctx.positionHistory[1], ctx.gameBoard);
}

TEST_F(MakingMovesTest, ALineBrokenByTheMoversOwnRemovalDoesNotWin) {
  NewGame(3, 3);
  Put(1, {{1, 1}, {1, 2}, {2, 3}});
  Put(2, {{3, 1}, {3, 3}});
  Play(1, 3);  // completes row 1 but removes (1, 1) first
  UpdateLineScores(ctx.gameBoard, ctx.sideToMove);
  EXPECT_NE(ctx.lines.score[1], kWinScore);
  EXPECT_EQ(ctx.gameBoard.cell[1][1], 0);
}

TEST_F(MakingMovesTest, ASquareVacatedByTheOpponentsRemovalCompletesALine) {
  NewGame(3, 3);
  Put(2, {{1, 1}, {2, 1}, {3, 3}});
  Put(1, {{1, 2}, {1, 3}});
  ctx.sideToMove = 2;
  Play(2, 2);  // BLACK's oldest piece (1, 1) goes
  ctx.sideToMove = 1;
  Play(1, 1);  // WHITE completes row 1 on the vacated square
  UpdateLineScores(ctx.gameBoard, ctx.sideToMove);
  EXPECT_EQ(ctx.lines.score[1], kWinScore);
  EXPECT_EQ(ctx.lines.mobility[2], 0);
}

TEST_F(MakingMovesTest, ReportUsesScreenRowsAndAComputerMoveAddsItsScoreUnwrapped) {
  NewGame(5, 5, /*flipped=*/true);
  UpdateLineScores(ctx.gameBoard, ctx.sideToMove);
  Play(1, 2);
  EXPECT_EQ(Text(21, 29, 4), "5,2 ");  // WHITE's home row is drawn at the bottom
  EXPECT_EQ(At(21, 29).attr, 0x1F);    // bright WHITE
  ctx.sideToMove = 2;
  ctx.lines.score[1] = 150;  // the opponent 50 above the mover
  ctx.lines.score[2] = 100;
  Play(3, 3, kCmp, kWinScore);
  EXPECT_EQ(Text(5, 29, 12), "3,3 (32817) ");
  ctx.sideToMove = 1;
  ctx.lines.score[1] = ctx.lines.score[2] = 120;
  Play(4, 4, kCmp, -150);
  EXPECT_EQ(Text(21, 29, 11), "2,4 (-150) ");
  Play(5, 5, kCmp, 0);
  EXPECT_EQ(Text(21, 29, 8), "1,5 (0) ");
}

}  // namespace
}  // namespace zanthe
