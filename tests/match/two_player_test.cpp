// Two people play a whole game from the keyboard, through the real program, to the next game.
#include <gtest/gtest.h>

#include "game/game_context.h"
#include "support/scripted_host.h"
#include "support/setup_script.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

using H = ScriptedHost;

TEST(TwoPlayerTest, WholeGameFromTheFirstPromptToTheNextGame) {
  testing::TempDir dir;
  H host;
  host.OnScreen("PRESS SPACE BAR TO BEGIN-", H::Keys(" "));
  // F4 makes BLACK a keyboard player too.
  host.OnScreen("NO. OF BOARD ROWS (3,4,5,6)? ", {H::FKey(4)});
  testing::SetupAnswers answers;
  answers.boardRows = "3";
  answers.pieces = "";
  testing::AnswerSetup(host, answers);
  // On a 3 x 3 board WHITE's message line is row 9 and BLACK's row 19.
  const char* fresh = "YOUR MOVE?  ";
  const int line[3] = {0, 9, 19};
  const char* moves[] = {"11", "21", "12", "22", "13"};
  for (int i = 0; i < 5; ++i) host.OnText(line[1 + i % 2], 29, fresh, H::Keys(moves[i]));
  host.Check([&host] { return host.ScreenShows("PRESS ANY KEY FOR NEXT GAME"); },
             [&host] {
               EXPECT_TRUE(host.ScreenShows("WHITE WINS GAME NUMBER 1 IN 3 ROUNDS (TIME:"));
               EXPECT_EQ(host.Text(24, 20, 12), "  WHITE:   1");
               EXPECT_EQ(
                   ctx.gameBoard.cell[1][1] + ctx.gameBoard.cell[1][2] + ctx.gameBoard.cell[1][3],
                   -3);
               EXPECT_EQ(host.Text(9, 29, 4), "1,3 ");
               EXPECT_EQ(host.Text(19, 29, 4), "2,2 ");
             });
  host.OnScreen("PRESS ANY KEY FOR NEXT GAME", H::Keys("x"));
  host.OnScreen("NO. OF BOARD ROWS (3,4,5,6)? ", {H::FKey(1)});
  host.OnScreen("QUIT?", H::Keys("y"));
  EXPECT_EQ(host.Run(""), 0) << host.Dump();
  EXPECT_TRUE(host.ScriptDone()) << host.Dump();
  EXPECT_EQ(ctx.match.gameNumber, 2);
  EXPECT_EQ(ctx.match.tally[1], 1);
}

}  // namespace
}  // namespace zanthe
