// The player's aid --show-next through the real program: once the side to move has as many
// pieces as it may, its oldest piece is marked at its prompt; the same game played without the
// option shows exactly the same screens but for those two cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/board_display.h"
#include "support/scripted_host.h"
#include "support/setup_script.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

using H = ScriptedHost;

// The screens at WHITE's and at BLACK's fourth prompt of a 3 x 3 game between two keyboard
// players (three pieces each at most), played with the command line given.
struct Screens {
  ScreenImage whiteFourth;
  ScreenImage blackFourth;
};

Screens PlayToTheFourthMoves(const std::string& commandLine) {
  testing::TempDir dir;
  H host;
  host.OnScreen("PRESS SPACE BAR TO BEGIN-", H::Keys(" "));
  host.OnScreen("NO. OF BOARD ROWS (3,4,5,6)? ", {H::FKey(4)});  // BLACK on the keyboard too
  testing::SetupAnswers answers;
  answers.boardRows = "3";
  answers.pieces = "";
  testing::AnswerSetup(host, answers);
  // WHITE's message line is row 9, BLACK's row 19; no side gets a line of three.
  const char* fresh = "YOUR MOVE?  ";
  const int line[3] = {0, 9, 19};
  const char* moves[] = {"11", "22", "13", "12", "32", "31"};
  for (int i = 0; i < 6; ++i) host.OnText(line[1 + i % 2], 29, fresh, H::Keys(moves[i]));
  Screens screens;
  host.Check([&] { return host.Text(line[1], 29, 12) == fresh; },
             [&] { screens.whiteFourth = host.Screen(); });
  host.OnText(line[1], 29, fresh, H::Keys("23"));
  host.Check([&] { return host.Text(line[2], 29, 12) == fresh; },
             [&] { screens.blackFourth = host.Screen(); });
  host.OnText(line[2], 29, fresh, {H::FKey(1)});
  host.OnScreen("QUIT?", H::Keys("y"));
  EXPECT_EQ(host.Run(commandLine), 0) << host.Dump();
  EXPECT_TRUE(host.ScriptDone()) << host.Dump();
  return screens;
}

std::vector<std::pair<int, int>> Differences(const ScreenImage& a, const ScreenImage& b) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col)
      if (!(a.cells[row - 1][col - 1] == b.cells[row - 1][col - 1])) cells.emplace_back(row, col);
  return cells;
}

TEST(ShowNextTest, TheSideToMoveAtItsLimitSeesItsOldestPieceMarkedAndNothingElseChanges) {
  const Screens plain = PlayToTheFourthMoves("");
  const Screens aided = PlayToTheFourthMoves("--show-next");
  // WHITE's oldest piece is on (1, 1): screen row 11, columns 29 to 33.
  EXPECT_EQ(aided.whiteFourth.cells[10][29].ch, kMarkLeft);
  EXPECT_EQ(aided.whiteFourth.cells[10][31].ch, kMarkRight);
  const std::vector<std::pair<int, int>> white = {{11, 30}, {11, 32}};
  EXPECT_EQ(Differences(plain.whiteFourth, aided.whiteFourth), white);
  // WHITE played 2,3 and lost that piece; now BLACK's oldest, on (2, 2), is marked, and the
  // square WHITE's piece left is plain.
  EXPECT_EQ(aided.blackFourth.cells[13][34].ch, kMarkLeft);
  EXPECT_EQ(aided.blackFourth.cells[13][36].ch, kMarkRight);
  const std::vector<std::pair<int, int>> black = {{14, 35}, {14, 37}};
  EXPECT_EQ(Differences(plain.blackFourth, aided.blackFourth), black);
  // The letters of the option count for nothing: its S leaves the sound on ("F2=MUTE").
  EXPECT_EQ(aided.blackFourth.cells[24][11].ch, 'M');
}

}  // namespace
}  // namespace zanthe
