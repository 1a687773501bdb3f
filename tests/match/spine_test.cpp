// The match loop driven through the scripted host from the title screen to the exit.
#include <gtest/gtest.h>

#include "game/game_context.h"
#include "support/scripted_host.h"
#include "support/setup_script.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

using H = ScriptedHost;

// WHITE's message line on a 4 x 4 board with WHITE's home row at the top.
constexpr int kWhiteLine = 7;
const char* kFreshPrompt = "YOUR MOVE?  ";

TEST(SpineTest, TitleThenGameScreenThenQuitWithF1AndY) {
  testing::TempDir dir;
  H host;
  testing::StartGame(host);
  host.OnText(kWhiteLine, 29, kFreshPrompt, {H::FKey(1)}).OnScreen("QUIT?", H::Keys("y"));
  EXPECT_EQ(host.Run(""), 0) << host.Dump();
  EXPECT_TRUE(host.ScriptDone());
  EXPECT_EQ(host.Text(25, 1, 8), "F1=QUIT ");
  EXPECT_EQ(host.Text(1, 77, 4), "QUIT");
  EXPECT_EQ(host.At(1, 77).attr, 0x9F);  // blinking bright white on blue
  // The quit box is gone again: the screen under it came back.
  EXPECT_NE(host.At(12, 40).ch, 177);
}

TEST(SpineTest, QuitDialogAnsweredNoKeepsPlaying) {
  testing::TempDir dir;
  H host;
  host.OnScreen("PRESS SPACE BAR TO BEGIN-", H::Keys("x"));
  testing::AnswerSetup(host);
  host.OnText(kWhiteLine, 29, kFreshPrompt, {H::FKey(1)})
      .OnScreen("QUIT?", H::Keys("n"))
      .When([&host] { return !host.ScreenShows("QUIT?"); }, 0.3, H::Keys("11"))
      .OnText(kWhiteLine, 29, kFreshPrompt, {H::FKey(1)})
      .OnScreen("QUIT?", {H::Key(27)});
  EXPECT_EQ(host.Run(""), 0) << host.Dump();
  EXPECT_TRUE(host.ScriptDone());
  EXPECT_EQ(ctx.gameBoard.cell[1][1], -1);  // the move after the first "N" was played
}

TEST(SpineTest, AbandonedGameIsADrawThenQuitDuringTheNextGameWait) {
  testing::TempDir dir;
  H host;
  testing::StartGame(host);
  host.OnText(kWhiteLine, 29, kFreshPrompt, H::Keys("!"))
      .OnScreen("ABORT GAME AND START ANOTHER (Y/N)? ", H::Keys("y"))
      .OnScreen("PRESS ANY KEY FOR NEXT GAME", {H::FKey(1)})
      .OnScreen("QUIT?", H::Keys("Y"));
  EXPECT_EQ(host.Run(""), 0) << host.Dump();
  EXPECT_TRUE(host.ScriptDone());
  // A game that ends in round 1 says ROUND, not ROUNDS.
  EXPECT_TRUE(host.ScreenShows("DRAW IN GAME NUMBER 1 IN 1 ROUND (TIME: ")) << host.Dump();
  EXPECT_EQ(ctx.match.tally[0], 1);
  EXPECT_EQ(host.Text(24, 1, 22), "MATCHES: TIE:     1  W");
  // The countdown runs in the next-game wait.
  EXPECT_EQ(host.Text(21, 26, 31), "PRESS ANY KEY FOR NEXT GAME 600");
}

TEST(SpineTest, HangUpDuringAGameLeavesInOrder) {
  testing::TempDir dir;
  H host;
  testing::StartGame(host);
  host.OnText(kWhiteLine, 29, kFreshPrompt, {H::HangUp()});
  EXPECT_EQ(host.Run(""), 0) << host.Dump();
  EXPECT_TRUE(ctx.match.quitRequested);
}

}  // namespace
}  // namespace zanthe
