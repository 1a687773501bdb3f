// Leaving during a game in a real terminal (closing the window, Ctrl-C, F1 and Y) stores it, and
// the next start resumes it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "match/game_context.h"
#include "match/state_files.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace zanthe {
namespace {

using testing::TmuxSession;

void Pause() {
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

bool AppearsWithin(const testing::TempDir& dir, const std::string& name, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (dir.Exists(name)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Starts a game on a 4 x 4 board and plays WHITE's first move.
void StartAndMove(TmuxSession& term) {
  const char* steps[][2] = {{"PRESS SPACE BAR TO BEGIN-", " "},
                            {"NO. OF BOARD ROWS", "4"},
                            {"NO. OF PIECES", "5"},
                            {"OFFER DRAWS", "n"},
                            {"HOME ROW AT TOP", "1"},
                            {"DIFFICULTY LEVEL", "1"},
                            {"YOUR MOVE?", "14"}};
  for (const auto& step : steps) {
    ASSERT_TRUE(term.WaitFor(step[0])) << term.Capture();
    Pause();
    term.SendLiteral(step[1]);
  }
  ASSERT_TRUE(term.WaitFor("MOVE:    3")) << term.Capture();
}

TEST(LeaveAndResumeTest, ClosingTheTerminalOrCtrlCStoresTheGame) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  for (bool close : {true, false}) {
    SCOPED_TRACE(close ? "terminal closed" : "Ctrl-C");
    testing::TempDir dir;
    TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path());
    StartAndMove(term);
    Pause();
    if (close) {
      term.Kill();
    } else {
      term.SendKeys("C-c");
      EXPECT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
    }
    ASSERT_TRUE(AppearsWithin(dir, "VORLIN.TMP", 5));
    EXPECT_TRUE(AppearsWithin(dir, "VORLIN.SET", 2));
    EXPECT_TRUE(AppearsWithin(dir, "VORLIN.SCR", 2));
    // A whole game, with WHITE's move and the computer's reply, WHITE to move.
    ctx = GameContext{};
    LoadSavedGame();
    EXPECT_TRUE(ctx.resumedGame);
    EXPECT_EQ(ctx.gameBoard.cell[1][4], -1);
    EXPECT_EQ(ctx.gameBoard.cell[0][2], 1);
    EXPECT_EQ(ctx.sideToMove, 1);
  }
}

TEST(LeaveAndResumeTest, QuitThenTheNextStartResumesWithoutTheBoardQuestions) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  {
    TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path());
    StartAndMove(term);
    Pause();
    term.SendKeys("F1");
    ASSERT_TRUE(term.WaitFor("QUIT?")) << term.Capture();
    Pause();
    term.SendLiteral("y");
    ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
  }
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path());
  ASSERT_TRUE(term.WaitFor("PRESS SPACE BAR TO BEGIN-")) << term.Capture();
  Pause();
  term.SendLiteral(" ");
  ASSERT_TRUE(term.WaitFor("ALLOW COMPUTER TO OFFER DRAWS")) << term.Capture();
  EXPECT_EQ(term.Capture().find("NO. OF BOARD ROWS"), std::string::npos);
  const char* steps[][2] = {
      {"ALLOW COMPUTER", "n"}, {"HOME ROW AT TOP", "1"}, {"DIFFICULTY LEVEL", "1"}};
  for (const auto& step : steps) {
    ASSERT_TRUE(term.WaitFor(step[0])) << term.Capture();
    Pause();
    term.SendLiteral(step[1]);
  }
  ASSERT_TRUE(term.WaitFor("GAME:    1  ROUND:    2  MOVE:    3")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  Pause();
  term.SendKeys("F1");
  ASSERT_TRUE(term.WaitFor("QUIT?")) << term.Capture();
  Pause();
  term.SendLiteral("y");
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
}

}  // namespace
}  // namespace zanthe
