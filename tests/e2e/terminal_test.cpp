// The real binary in a real terminal (tmux at 80 x 25).
#include <gtest/gtest.h>

#include <thread>

#include "support/temp_dir.h"
#include "support/terminal_screen.h"
#include "support/tmux_session.h"

namespace zanthe {
namespace {

using testing::TmuxSession;

// Prompts discard keys typed ahead: give the program time to ask before answering.
void Pause() {
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

// The set-up questions before the first game: a 4 x 4 board, five pieces, no draw offers,
// WHITE's home row at the top, level 1.
void AnswerSetup(TmuxSession& term) {
  const char* steps[][2] = {{"NO. OF BOARD ROWS", "4"},
                            {"NO. OF PIECES", "5"},
                            {"OFFER DRAWS", "n"},
                            {"HOME ROW AT TOP", "1"},
                            {"DIFFICULTY LEVEL", "1"}};
  for (const auto& step : steps) {
    ASSERT_TRUE(term.WaitFor(step[0])) << term.Capture();
    Pause();
    term.SendLiteral(step[1]);
  }
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  testing::TempDir dir;
};

TEST_F(TerminalTest, StatusLineShowsAndF1ThenYQuitsAndRestoresTheTerminal) {
  // The wrapper records the terminal modes before and after, to see that they came back.
  std::string command = std::string("stty -g > before.txt; ") + ZANTHE_BINARY +
                        " S; status=$?; stty -g > after.txt; (exit $status)";
  TmuxSession term(command, dir.path());
  ASSERT_TRUE(term.WaitFor("PRESS SPACE BAR TO BEGIN-")) << term.Capture();
  Pause();
  term.SendLiteral(" ");
  ASSERT_TRUE(term.WaitFor("F1=QUIT F2=SOUND F3/F4=WHITE/BLACK")) << term.Capture();
  AnswerSetup(term);
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  Pause();
  term.SendKeys("F1");
  ASSERT_TRUE(term.WaitFor("QUIT?")) << term.Capture();
  Pause();
  term.SendLiteral("y");
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
  EXPECT_EQ(dir.Read("before.txt"), dir.Read("after.txt"));
  EXPECT_FALSE(dir.Read("before.txt").empty());
}

TEST_F(TerminalTest, AltOneWorksAsF1AndASmallTerminalSaysWhatItNeeds) {
  TmuxSession term(ZANTHE_BINARY, dir.path(), 70, 20);
  ASSERT_TRUE(term.WaitFor("80 x 25")) << term.Capture();
  term.Resize(80, 25);
  ASSERT_TRUE(term.WaitFor("PRESS SPACE BAR TO BEGIN-")) << term.Capture();
  Pause();
  term.SendLiteral("x");
  AnswerSetup(term);
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  Pause();
  term.SendHex("1b 31");  // Alt+1, as a terminal sends it: Esc and "1" in one write
  ASSERT_TRUE(term.WaitFor("QUIT?")) << term.Capture();
  Pause();
  term.SendKeys("Escape");  // Esc answers the quit prompt like Y
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
}

TEST_F(TerminalTest, ShrinkingDuringAGameSaysWhatItNeedsAndGrowingBackRedrawsTheScreen) {
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path());
  ASSERT_TRUE(term.WaitFor("PRESS SPACE BAR TO BEGIN-")) << term.Capture();
  Pause();
  term.SendLiteral(" ");
  AnswerSetup(term);
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  Pause();
  testing::TermScreen before(term.Capture(true));

  term.Resize(60, 20);
  ASSERT_TRUE(term.WaitFor("ZANTHE NEEDS A TERMINAL OF AT LEAST 80 x 25 (NOW 60 x 20)"))
      << term.Capture();
  term.Resize(80, 25);
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  Pause();
  // Every cell but the clocks of rows 23 and 25 comes back as it was, colours included.
  testing::TermScreen after(term.Capture(true));
  for (int row = 1; row <= 24; ++row) {
    if (row == 23) continue;
    for (int col = 1; col <= 80; ++col) {
      const testing::TermCell& b = before.At(row, col);
      const testing::TermCell& a = after.At(row, col);
      EXPECT_TRUE(a.ch == b.ch && a.fg == b.fg && a.bg == b.bg) << "cell " << row << "," << col;
    }
  }
  // The move prompt still takes its move.
  term.SendLiteral("11");
  ASSERT_TRUE(term.WaitFor("MOVE:    3  PLAYER: WHITE", std::chrono::seconds(20)))
      << term.Capture();
  Pause();
  term.SendKeys("F1");
  ASSERT_TRUE(term.WaitFor("QUIT?")) << term.Capture();
  Pause();
  term.SendLiteral("y");
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
}

}  // namespace
}  // namespace zanthe
