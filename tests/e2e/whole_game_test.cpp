// A whole game in a real terminal, as a person plays it: the title screen, the set-up questions,
// a game against the computer on a 3 x 3 board to its end, the wait for the next game, the quit
// dialog, and the files the program leaves behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <set>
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

bool Shows(const std::string& capture, const std::string& text) {
  return capture.find(text) != std::string::npos;
}

// The title: the name on the first row, the prompt on the sixth and, after it, the spinner
// turning through its four characters in bright colours.
void SeeTitleScreen(const TmuxSession& term) {
  ASSERT_TRUE(term.WaitFor("PRESS SPACE BAR TO BEGIN-")) << term.Capture();
  std::set<char32_t> spinner;
  auto until = std::chrono::steady_clock::now() + seconds(3);
  while (spinner.size() < 4 && std::chrono::steady_clock::now() < until) {
    TermScreen screen(term.CaptureStyled());
    EXPECT_EQ(screen.Text(1, 1, 7), "ZANTHE.");
    EXPECT_EQ(screen.At(1, 1).fg, 11);  // bright yellow on blue
    EXPECT_EQ(screen.At(1, 1).bg, 4);
    EXPECT_EQ(screen.Text(6, 1, 25), "PRESS SPACE BAR TO BEGIN-");
    const testing::TermCell& turn = screen.At(6, 26);
    spinner.insert(turn.ch);
    EXPECT_GE(turn.fg, 9) << "the spinner is drawn in a bright colour";
  }
  EXPECT_EQ(spinner, (std::set<char32_t>{U'/', U'\\', U'\u2502', U'\u2500'}));
}

TEST(WholeGameTest, AGameAgainstTheComputerToItsEndThenTheQuitDialogAndTheFiles) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  TmuxSession term(ZANTHE_BINARY, dir.path());
  SeeTitleScreen(term);
  term.SendLiteral("x");  // any key leaves the title screen
  ASSERT_TRUE(testing::TypeSetup(term)) << term.Capture();

  // The cursor-down key shortens the pause to its least, 0.1 seconds.
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  for (int i = 0; i < 12; ++i) term.SendKeys("Down");
  ASSERT_TRUE(term.WaitFor("0.1\n")) << term.Capture();

  // WHITE plays the first empty square each turn until the game ends.
  std::string announcement;
  for (int turn = 0; announcement.empty(); ++turn) {
    ASSERT_LT(turn, 40) << "the game did not end\n" << term.Capture();
    char line[48];
    std::snprintf(line, sizeof line, "MOVE:%5d  PLAYER: WHITE", 2 * turn + 1);
    ASSERT_TRUE(term.WaitUntil(
        [&](const std::string& c) {
          return (Shows(c, line) && Shows(c, "YOUR MOVE?")) || Shows(c, "GAME NUMBER 1 IN");
        },
        seconds(20)))
        << term.Capture();
    testing::Think();
    TermScreen screen(term.Capture());
    if (auto at = screen.Find("GAME NUMBER 1 IN"); at.first != 0) {
      announcement = screen.Text(at.first, 1, 80);
      break;
    }
    testing::SeenBoard board = testing::ReadBoard(screen, 3, false);
    std::string square;
    for (int r = 1; r <= 3 && square.empty(); ++r)
      for (int c = 1; c <= 3 && square.empty(); ++c)
        if (board.cell[r][c] == 0) square = std::to_string(r) + std::to_string(c);
    ASSERT_FALSE(square.empty()) << term.Capture();
    term.SendLiteral(square);
  }

  // The announcement, then the next-game wait with its countdown running.
  ASSERT_TRUE(term.WaitFor("PRESS ANY KEY FOR NEXT GAME")) << term.Capture();
  ASSERT_TRUE(term.WaitUntil([](const std::string& c) {
    return Shows(c, "PRESS ANY KEY FOR NEXT GAME 599");
  })) << term.Capture();
  int winner = Shows(announcement, "WHITE WINS") ? 1 : Shows(announcement, "BLACK WINS") ? 2 : 0;
  if (winner == 0) {
    EXPECT_TRUE(Shows(announcement, "DRAW IN")) << announcement;
  }
  EXPECT_TRUE(Shows(announcement, " SEC)")) << announcement;
  const char* tallies[] = {" 1             0             0 \r\n",
                           " 0             1             0 \r\n",
                           " 0             0             1 \r\n"};
  EXPECT_EQ(dir.Read("VORLIN.SCR"), tallies[winner]);
  EXPECT_FALSE(dir.Exists("VORLIN.TMP"));

  // F1 asks; N keeps waiting, with the box gone; Y leaves at once.
  term.SendKeys("F1");
  ASSERT_TRUE(term.WaitFor("QUIT?")) << term.Capture();
  testing::Think();
  term.SendLiteral("n");
  ASSERT_TRUE(term.WaitUntil([](const std::string& c) { return !Shows(c, "QUIT?"); }))
      << term.Capture();
  EXPECT_TRUE(Shows(term.Capture(), "PRESS ANY KEY FOR NEXT GAME"));
  term.SendKeys("F1");
  ASSERT_TRUE(term.WaitFor("QUIT?")) << term.Capture();
  testing::Think();
  term.SendLiteral("y");
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();

  // The files: the settings with the shortened pause and WHITE's home row at the top, the tally,
  // and no stored game, since none was in progress.
  EXPECT_EQ(dir.Read("VORLIN.SET"),
            " 1             2             .1            1 \r\n"
            " 0 \r\n"
            " 7             4             2             3 \r\n");
  EXPECT_EQ(dir.Read("VORLIN.SCR"), tallies[winner]);
  EXPECT_FALSE(dir.Exists("VORLIN.TMP"));
}

}  // namespace
}  // namespace zanthe
