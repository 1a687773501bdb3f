// The mouse and the help window in a real terminal: clicks answer a yes/no question and choose a
// square, the letter D leaves clicks unread, and the help window gives back every cell, colour
// and the cursor as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/temp_dir.h"
#include "support/terminal_screen.h"
#include "support/tmux_session.h"
#include "support/typist.h"

namespace zanthe {
namespace {

using std::chrono::seconds;
using testing::TermScreen;
using testing::TmuxSession;

class PointerAndHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  testing::TempDir dir;
};

TEST_F(PointerAndHelpTest, ClicksAnswerTheDrawQuestionAndChooseASquare) {
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path());
  ASSERT_TRUE(testing::Answer(term, "PRESS SPACE BAR TO BEGIN-", " ")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "NO. OF BOARD ROWS", "3")) << term.Capture();
  // "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? " on row 4: the Y is in column 32.
  ASSERT_TRUE(term.WaitFor("ALLOW COMPUTER TO OFFER DRAWS (Y/N)?")) << term.Capture();
  testing::Think();
  testing::Click(term, 4, 32);
  testing::GameSetup rest;
  rest.rows = "";
  rest.draws = "";
  ASSERT_TRUE(testing::TypeSetup(term, rest)) << term.Capture();
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  // Draw offers allowed: the game line has no NODRAW.
  EXPECT_EQ(TermScreen(term.Capture()).Text(1, 53, 6), "      ") << term.Capture();

  // The middle square of the 3 x 3 board covers rows 13 to 15 and columns 34 to 38.
  testing::Think();
  testing::Click(term, 14, 36);
  ASSERT_TRUE(term.WaitFor("MOVE:    3  PLAYER: WHITE", seconds(20))) << term.Capture();
  // The pointer, drawn over the cell under it, moves off the board to let the piece be seen.
  testing::MovePointer(term, 20, 70);
  EXPECT_TRUE(term.WaitUntil([](const std::string& c) {
    return testing::ReadBoard(TermScreen(c), 3, false).cell[2][2] == -1;
  })) << term.Capture();

  ASSERT_TRUE(testing::Press(term, "YOUR MOVE?", "F1")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "QUIT?", "y")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
}

TEST_F(PointerAndHelpTest, WithTheLetterDAClickIsNotAnAnswer) {
  TmuxSession term(std::string(ZANTHE_BINARY) + " SD", dir.path());
  ASSERT_TRUE(testing::Answer(term, "PRESS SPACE BAR TO BEGIN-", " ")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("NO. OF BOARD ROWS (3,4,5,6)?")) << term.Capture();
  testing::Think();
  // The "4" of the list, in column 22 of row 5: ignored, so the question stays.
  testing::Click(term, 5, 22);
  testing::Think();
  testing::Think();
  EXPECT_EQ(term.Capture().find("NO. OF PIECES"), std::string::npos) << term.Capture();
  term.SendLiteral("4");
  ASSERT_TRUE(term.WaitFor("NO. OF PIECES (4,5,6,7)?")) << term.Capture();
  ASSERT_TRUE(testing::Press(term, "NO. OF PIECES", "F1")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "QUIT?", "y")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
}

TEST_F(PointerAndHelpTest, TheHelpWindowGivesBackEveryCellAndTheCursor) {
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path());
  ASSERT_TRUE(testing::Answer(term, "PRESS SPACE BAR TO BEGIN-", " ")) << term.Capture();
  ASSERT_TRUE(testing::TypeSetup(term)) << term.Capture();
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  testing::Think();
  TermScreen before(term.CaptureStyled());
  std::string cursor = term.Display("#{cursor_y},#{cursor_x}");

  term.SendKeys("F5");
  ASSERT_TRUE(term.WaitFor("HIT SPACE BAR TO SCROLL, ESC TO EXIT")) << term.Capture();
  testing::Think();
  testing::PressEscape(term);
  ASSERT_TRUE(term.WaitUntil([](const std::string& c) {
    return c.find("ESC TO EXIT") == std::string::npos;
  })) << term.Capture();

  // Every cell outside the clocks of rows 23 and 25, with its colours, and the cursor at the
  // move prompt again.
  TermScreen after(term.CaptureStyled());
  for (int row = 1; row <= 24; ++row) {
    if (row == 23) continue;
    for (int col = 1; col <= 80; ++col) {
      const testing::TermCell& b = before.At(row, col);
      const testing::TermCell& a = after.At(row, col);
      EXPECT_TRUE(a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.blink == b.blink)
          << "cell " << row << "," << col << ": " << testing::Utf8(a.ch) << " was "
          << testing::Utf8(b.ch);
    }
  }
  EXPECT_EQ(term.Display("#{cursor_y},#{cursor_x}"), cursor);

  // The prompt still takes its move.
  testing::Think();
  term.SendLiteral("11");
  ASSERT_TRUE(term.WaitFor("MOVE:    3  PLAYER: WHITE", seconds(20))) << term.Capture();
  ASSERT_TRUE(testing::Press(term, "YOUR MOVE?", "F1")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "QUIT?", "y")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
}

}  // namespace
}  // namespace zanthe
