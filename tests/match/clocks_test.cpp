// The clocks: one second per tick to the side to move while a game runs, the clock line and the
// game time on the status lines, and only the time of day between games.
#include <gtest/gtest.h>

#include "game/game_context.h"
#include "match/clocks.h"
#include "match/state_files.h"
#include "platform/platform.h"
#include "support/game_fixture.h"

namespace zanthe {
namespace {

using testing::GameFixture;

class ClocksTest : public GameFixture {};

TEST_F(ClocksTest, TickCountsToTheSideToMoveAndShowsEveryField) {
  NewGame(4, 5);
  ctx.match.clocksRunning = true;
  ctx.gameTime = 3724;
  ctx.sideTime[1] = 100;
  ctx.sideTime[2] = 2000;
  ctx.match.moveTime[1] = 7;
  ctx.match.moveTime[2] = 41;
  ctx.sideToMove = 2;
  MoveCursor(8, 33);
  SetColour(14, 1);
  ClockTick();
  EXPECT_EQ(ctx.gameTime, 3725);
  EXPECT_EQ(ctx.sideTime[1], 100);
  EXPECT_EQ(ctx.sideTime[2], 2001);
  EXPECT_EQ(ctx.match.moveTime[1], 7);
  EXPECT_EQ(ctx.match.moveTime[2], 42);
  EXPECT_EQ(Text(25, 63, 8), "01:02:05");
  EXPECT_EQ(At(25, 63).attr, 0x15);
  EXPECT_EQ(Text(25, 72, 8), std::string(TimeOfDay()));
  EXPECT_EQ(At(25, 72).attr, 0x13);
  EXPECT_EQ(Text(23, 1, 24), "CURRENT MOVE:     42 SEC");
  EXPECT_EQ(At(23, 1).attr, 0x14);  // BLACK's colour
  EXPECT_EQ(Text(23, 35, 36), "WHITE:    100 SEC  BLACK:   2001 SEC");
  EXPECT_EQ(At(23, 35).attr, 0x17);
  EXPECT_EQ(At(23, 60).attr, 0x14);
  // Nothing at row 3 without diagnostics; the cursor and colour are as they were.
  EXPECT_EQ(Text(3, 72, 7), "       ");
  EXPECT_EQ(CursorRow(), 8);
  EXPECT_EQ(CursorCol(), 33);
  EXPECT_EQ(CurrentForeground(), 14);
}

TEST_F(ClocksTest, DiagnosticsShowAFreeMemoryFigure) {
  NewGame(4, 5);
  ctx.match.clocksRunning = true;
  ctx.settings.traceMode = 1;
  ClockTick();
  std::string figure = Text(3, 72, 7);
  EXPECT_NE(figure, "       ");
  EXPECT_NE(figure.back(), ' ');
}

TEST_F(ClocksTest, BetweenGamesOnlyTheTimeOfDayMoves) {
  NewGame(4, 5);
  ctx.match.clocksRunning = false;
  ctx.gameTime = 95;
  ctx.sideTime[1] = 40;
  ShowClockLine();
  EXPECT_EQ(Text(23, 1, 34), std::string(34, ' '));
  for (int i = 0; i < 3; ++i) ClockTick();
  EXPECT_EQ(ctx.gameTime, 95);
  EXPECT_EQ(ctx.sideTime[1], 40);
  EXPECT_EQ(Text(25, 63, 8), "        ");
  EXPECT_EQ(Text(25, 72, 8), std::string(TimeOfDay()));
}

TEST_F(ClocksTest, TheTimerTicksOncePerSecondDuringAWait) {
  NewGame(4, 5);
  OnTimer(1.0, ClockTick);
  ctx.match.clocksRunning = true;
  TimerEvents(true);
  const double until = Seconds() + 10.5;
  while (Seconds() < until) IdleWaitUntil(until);
  TimerEvents(false);
  EXPECT_EQ(ctx.gameTime, 10);
  EXPECT_EQ(ctx.sideTime[1], 10);
  EXPECT_EQ(Text(23, 35, 17), "WHITE:     10 SEC");
}

// The clocks stop at the most the fields and the saved game hold, and a game stored then comes
// back with them.
TEST_F(ClocksTest, ClocksStopAtTheLargestValueAndAreReadBack) {
  NewGame(4, 5);
  ctx.reservedTable[1] = kPieceCode;
  ctx.match.clocksRunning = true;
  ctx.gameTime = kClockLimit - 2;
  ctx.sideTime[1] = kClockLimit - 1;
  ctx.sideTime[2] = 5;
  ctx.match.moveTime[1] = kClockLimit;
  for (int i = 0; i < 4; ++i) ClockTick();
  EXPECT_EQ(ctx.gameTime, 9999999);
  EXPECT_EQ(ctx.sideTime[1], 9999999);
  EXPECT_EQ(ctx.sideTime[2], 5);
  EXPECT_EQ(ctx.match.moveTime[1], 9999999);
  EXPECT_EQ(Text(23, 1, 24), "CURRENT MOVE:9999999 SEC");
  EXPECT_EQ(Text(23, 35, 36), "WHITE:9999999 SEC  BLACK:      5 SEC");
  SaveGame();
  ctx = GameContext{};
  LoadSavedGame();
  ASSERT_TRUE(ctx.match.resumedGame);
  EXPECT_EQ(ctx.gameTime, 9999999);
  EXPECT_EQ(ctx.sideTime[1], 9999999);
  EXPECT_EQ(ctx.sideTime[2], 5);
}

// Eight columns for the game time, one blank, then the time of day: past 99 hours the hours
// start again at 0.
TEST_F(ClocksTest, GameTimeKeepsToItsFieldPast99Hours) {
  NewGame(4, 5);
  const struct {
    double seconds;
    const char* shown;
  } cases[] = {
      {3725, "01:02:05"},   {359999, "99:59:59"},  {360000, "00:00:00"},
      {363725, "01:02:05"}, {3600000, "00:00:00"}, {9999999, "77:46:39"},
  };
  for (const auto& c : cases) {
    ShowTimeOfDay();
    const std::string timeOfDay = Text(25, 72, 8);
    ctx.gameTime = c.seconds;
    ShowGameTime();
    EXPECT_EQ(Text(25, 63, 8), c.shown) << c.seconds;
    EXPECT_EQ(Text(25, 71, 1), " ") << c.seconds;
    EXPECT_EQ(Text(25, 72, 8), timeOfDay) << c.seconds;
  }
}

}  // namespace
}  // namespace zanthe
