// The real binary in a real terminal (tmux at 80 x 25).
#include <gtest/gtest.h>

#include <thread>

#include "support/temp_dir.h"
#include "support/terminal_screen.h"
#include "support/tmux_session.h"
#include "support/typist.h"

namespace zanthe {
namespace {

using testing::Think;
using testing::TmuxSession;

// The set-up questions before the first game: a 4 x 4 board, five pieces, no draw offers,
// WHITE's home row at the top, level 1.
void AnswerSetup(TmuxSession& term) {
  ASSERT_TRUE(testing::TypeSetup(term, {"4", "5", "n", "1", "1"})) << term.Capture();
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
  Think();
  term.SendLiteral(" ");
  ASSERT_TRUE(term.WaitFor("F1=QUIT F2=SOUND F3/F4=WHITE/BLACK")) << term.Capture();
  AnswerSetup(term);
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  Think();
  term.SendKeys("F1");
  ASSERT_TRUE(term.WaitFor("QUIT?")) << term.Capture();
  Think();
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
  Think();
  term.SendLiteral("x");
  AnswerSetup(term);
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  Think();
  term.SendHex("1b 31");  // Alt+1, as a terminal sends it: Esc and "1" in one write
  ASSERT_TRUE(term.WaitFor("QUIT?")) << term.Capture();
  Think();
  term.SendKeys("Escape");  // Esc answers the quit prompt like Y
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
}

TEST_F(TerminalTest, ShrinkingDuringAGameSaysWhatItNeedsAndGrowingBackRedrawsTheScreen) {
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path());
  ASSERT_TRUE(term.WaitFor("PRESS SPACE BAR TO BEGIN-")) << term.Capture();
  Think();
  term.SendLiteral(" ");
  AnswerSetup(term);
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  Think();
  testing::TermScreen before(term.CaptureStyled());

  term.Resize(60, 20);
  ASSERT_TRUE(term.WaitFor("ZANTHE NEEDS A TERMINAL OF AT LEAST 80 x 25 (NOW 60 x 20)"))
      << term.Capture();
  term.Resize(80, 25);
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  Think();
  // Every cell but the clocks of rows 23 and 25 comes back as it was, colours included.
  testing::TermScreen after(term.CaptureStyled());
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
  Think();
  term.SendKeys("F1");
  ASSERT_TRUE(term.WaitFor("QUIT?")) << term.Capture();
  Think();
  term.SendLiteral("y");
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
}

}  // namespace
}  // namespace zanthe
