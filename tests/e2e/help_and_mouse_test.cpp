// The real binary in a real terminal (tmux at 80 x 25): F5 shows the shipped instructions and
// puts the screen back, a mouse click (xterm SGR reports) plays a move, and the sound device,
// present or not, never writes to the screen.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "support/typist.h"

namespace zanthe {
namespace {

using testing::Think;
using testing::TmuxSession;

std::vector<std::string> Lines(const std::string& screen) {
  std::vector<std::string> lines;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class HelpAndMouseTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }

  // From the title screen to WHITE's first move prompt, answering the set-up questions (each
  // once, in the order they come; any may be left out) with a 4 x 4 game of five pieces, WHITE
  // at the top, level 1. The pane shows no trailing blanks, so the prompts end at their "?".
  bool ToFirstMove(TmuxSession& term) {
    if (!term.WaitFor("PRESS SPACE BAR TO BEGIN-")) return false;
    Think();
    term.SendLiteral(" ");
    const std::pair<const char*, const char*> answers[] = {{"NO. OF BOARD ROWS (", "4"},
                                                           {"NO. OF PIECES (", "5"},
                                                           {"OFFER DRAWS (Y/N)?", "N"},
                                                           {"WHITE HOME ROW AT TOP", "1"},
                                                           {"DIFFICULTY LEVEL (", "1"}};
    size_t next = 0;
    for (int tries = 0; tries < 150; ++tries) {
      std::string screen = term.Capture();
      if (screen.find("YOUR MOVE?") != std::string::npos) return true;
      for (size_t q = next; q < std::size(answers); ++q) {
        if (screen.find(answers[q].first) != std::string::npos) {
          Think();
          term.SendLiteral(answers[q].second);
          next = q + 1;
          break;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  testing::TempDir dir;
};

TEST_F(HelpAndMouseTerminalTest, F5ShowsTheInstructionsAndEscPutsTheScreenBack) {
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path());
  ASSERT_TRUE(ToFirstMove(term)) << term.Capture();
  Think();
  std::vector<std::string> before = Lines(term.Capture());
  term.SendKeys("F5");
  ASSERT_TRUE(term.WaitFor("INSTRUCTIONS")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("HIT SPACE BAR TO SCROLL, ESC TO EXIT")) << term.Capture();
  EXPECT_TRUE(term.WaitFor("OLDEST-PIECE RULE")) << term.Capture();
  EXPECT_TRUE(term.WaitFor("PAGE 1 OF")) << term.Capture();
  Think();
  term.SendLiteral(" ");
  ASSERT_TRUE(term.WaitFor("PAGE 2 OF")) << term.Capture();
  EXPECT_TRUE(term.WaitFor("TWO SIDES, WHITE AND BLACK")) << term.Capture();
  Think();
  term.SendKeys("Escape");
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  Think();
  std::vector<std::string> after = Lines(term.Capture());
  ASSERT_GE(before.size(), 22u);
  ASSERT_GE(after.size(), 22u);
  for (size_t row = 0; row < 22; ++row) EXPECT_EQ(after[row], before[row]) << "row " << row + 1;
  term.SendKeys("F1");
  ASSERT_TRUE(term.WaitFor("QUIT?")) << term.Capture();
  Think();
  term.SendLiteral("y");
  EXPECT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
}

TEST_F(HelpAndMouseTerminalTest, AClickPlaysAMoveAndTheSoundDeviceStaysOffTheScreen) {
  TmuxSession term(ZANTHE_BINARY, dir.path());
  ASSERT_TRUE(ToFirstMove(term)) << term.Capture();
  Think();
  // Press and release on the square of row 1, column 4 (screen line 9, column 46).
  term.SendHex("1b 5b 3c 30 3b 34 36 3b 39 4d");  // ESC [ < 0 ; 4 6 ; 9 M
  term.SendHex("1b 5b 3c 30 3b 34 36 3b 39 6d");  // ESC [ < 0 ; 4 6 ; 9 m
  // WHITE's move was played when BLACK's reply is made and WHITE is asked again.
  ASSERT_TRUE(term.WaitFor("MOVE:    3  PLAYER: WHITE")) << term.Capture();
  std::string screen = term.Capture();
  EXPECT_EQ(screen.find("ALSA"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("SDL"), std::string::npos) << screen;
  Think();
  term.SendKeys("F1");
  ASSERT_TRUE(term.WaitFor("QUIT?")) << term.Capture();
  Think();
  term.SendLiteral("y");
  EXPECT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
}

}  // namespace
}  // namespace zanthe
