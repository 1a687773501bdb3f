// The position history, the repetition test and the draw countdown.
#include <gtest/gtest.h>

#include "interface/board_panels.h"
#include "rules/lines.h"
#include "support/game_fixture.h"

namespace zanthe {
namespace {

using testing::GameFixture;

class LinesTest : public GameFixture {};

Board WithPiece(int r, int c) {
  Board b;
  b.cell[r][c] = -1;
  b.cell[0][1] = 1;
  return b;
}

TEST_F(LinesTest, RepetitionNeedsARecordedEqualPosition) {
  NewGame(3, 3);
  EXPECT_FALSE(IsRepetition(10, 1));  // nothing recorded yet
  RecordPosition(WithPiece(1, 1));
  EXPECT_FALSE(IsRepetition(10, 1));  // never-written slots hold an empty board
  RecordPosition(WithPiece(2, 2));
  RecordPosition(WithPiece(1, 1));
  EXPECT_TRUE(IsRepetition(10, 1));
  EXPECT_FALSE(IsRepetition(10, 2));
  EXPECT_FALSE(IsRepetition(1, 1));  // n outside 2..10
  EXPECT_FALSE(IsRepetition(11, 1));
}

TEST_F(LinesTest, FullRingComparesTheNineBeforeTheLatest) {
  NewGame(3, 3);
  auto position = [](int i) {
    Board b;
    b.cell[2][2] = static_cast<int16_t>(i);  // ten distinct positions
    return b;
  };
  for (int i = 1; i <= 10; ++i) RecordPosition(position(i));
  RecordPosition(position(2));  // wraps into slot 1, equal to slot 2
  EXPECT_EQ(ctx.historySlot, 1);
  EXPECT_TRUE(IsRepetition(10, 1));
  EXPECT_FALSE(IsRepetition(9, 1));  // compares slots 10..3 only
  ctx.positionHistory[10] = position(2);
  EXPECT_TRUE(IsRepetition(2, 1));  // slot 10 is the one before slot 1
  EXPECT_TRUE(IsRepetition(10, 2));
}

TEST_F(LinesTest, CountdownPanelAfterARefusal) {
  NewGame(5, 5);
  Put(1, {{1, 1}, {1, 2}, {2, 2}});
  Put(2, {{5, 5}});
  ctx.roundNumber = 7;
  RefuseDraw(2);  // BLACK refused WHITE's offer
  ShowDrawCountdown();
  EXPECT_TRUE(ctx.drawPending);
  EXPECT_EQ(ctx.drawRound, 17);
  EXPECT_EQ(ctx.piecesAtRefusal[1], 3);
  EXPECT_EQ(ctx.piecesAtRefusal[2], 1);
  // Panel: two columns right of the board, at the middle square row, in the offerer's colour.
  EXPECT_EQ(Text(12, 55, 7), "DRAW IN");
  EXPECT_EQ(At(12, 55).attr, 0x17);
  EXPECT_EQ(Text(13, 55, 5), "   10");
  EXPECT_EQ(Text(14, 55, 6), "  (-2)");  // the refuser had two pieces fewer
  ctx.roundNumber = 20;
  ShowDrawCountdown();
  EXPECT_EQ(Text(13, 55, 5), "    0");
  ctx.drawPending = false;
  ShowDrawCountdown();
  EXPECT_EQ(Text(12, 55, 26), std::string(26, ' '));
}

TEST_F(LinesTest, CountdownEndsTheGameAfterTheRefusersMoveInTheDeadlineRound) {
  NewGame(4, 4);
  ctx.roundNumber = 7;
  RefuseDraw(2);
  struct Case {
    int mover;
    int round;
    bool drawn;
  } cases[] = {{2, 16, false}, {1, 17, false}, {2, 17, true}, {2, 18, true}};
  for (const Case& c : cases) {
    ctx.sideToMove = static_cast<int16_t>(c.mover);
    ctx.roundNumber = static_cast<int16_t>(c.round);
    EXPECT_EQ(CountdownDrawsNow(), c.drawn) << c.mover << " " << c.round;
  }
  ctx.drawPending = false;
  EXPECT_FALSE(CountdownDrawsNow());
}

}  // namespace
}  // namespace zanthe
