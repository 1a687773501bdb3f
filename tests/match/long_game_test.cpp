// A game that goes on for ever: the move and round counters stop at 32767 instead of wrapping.
#include <gtest/gtest.h>

#include <string>

#include "game/game_context.h"
#include "match/state_files.h"
#include "platform/text_file.h"
#include "support/scripted_host.h"
#include "support/setup_script.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

using H = ScriptedHost;

constexpr int kWhiteLine = 7;  // 4 x 4 board, WHITE's home row at the top
constexpr int kBlackLine = 20;
const char* kPrompt = "YOUR MOVE?  ";

TEST(LongGameTest, MoveAndRoundCountersStopAt32767) {
  testing::TempDir dir;
  dir.Write("VORLIN.SET", " 1  1  1  1 \r\n 0 \r\n 7  4  2  3 \r\n");
  {
    // Five pieces each, the limit, as a long game has them; no line.
    H host;
    testing::StartGame(host);
    const char* moves[] = {"11", "21", "12", "22", "23", "33", "31", "41", "44", "14"};
    for (int i = 0; i < 10; ++i)
      host.OnText(i % 2 == 0 ? kWhiteLine : kBlackLine, 29, kPrompt, H::Keys(moves[i]));
    host.OnText(kWhiteLine, 29, kPrompt, {H::FKey(1)}).OnScreen("QUIT?", H::Keys("y"));
    ASSERT_EQ(host.Run(""), 0) << host.Dump();
  }
  // The stored game as if it had run for 65533 moves or more: line 3 holds the move and round
  // numbers.
  std::string saved = dir.Read("VORLIN.TMP");
  size_t line3 = saved.find("\r\n", saved.find("\r\n") + 2) + 2;
  size_t end3 = saved.find("\r\n", line3);
  std::string numbers = std::string(IntegerText(32767).view());
  numbers += std::string(14 - numbers.size(), ' ') + std::string(IntegerText(32767).view());
  numbers += std::string(28 - numbers.size(), ' ') + " 4 ";
  numbers += std::string(42 - numbers.size(), ' ') + " 5 ";
  dir.Write("VORLIN.TMP", saved.substr(0, line3) + numbers + saved.substr(end3));

  H host;
  testing::SetupAnswers resumed;
  resumed.boardRows = resumed.pieces = "";
  testing::StartGame(host, resumed);
  std::string firstPass, laterPass;
  host.Check([&host] { return host.Text(kWhiteLine, 29, 12) == kPrompt; },
             [&] { firstPass = host.Text(1, 1, 50); });
  host.OnText(kWhiteLine, 29, kPrompt, H::Keys("32"))
      .Check([&host] { return host.Text(1, 46, 5) == "BLACK"; },
             [&] { laterPass = host.Text(1, 1, 50); })
      .OnText(kBlackLine, 29, kPrompt, {H::FKey(1)})  // BLACK is at the keyboard too
      .OnScreen("QUIT?", H::Keys("y"));
  ASSERT_EQ(host.Run(""), 0) << host.Dump();
  ASSERT_TRUE(host.ScriptDone()) << host.Dump();
  EXPECT_EQ(firstPass, "GAME:    1  ROUND:32767  MOVE:32767  PLAYER: WHITE");
  EXPECT_EQ(laterPass, "GAME:    1  ROUND:32767  MOVE:32767  PLAYER: BLACK");
  EXPECT_EQ(ctx.moveNumber, 32767);
  // WHITE's move took its oldest piece off; the game with both counters stopped comes back.
  const Board played = ctx.gameBoard;
  EXPECT_EQ(played.cell[1][1], 0);
  ctx = GameContext{};
  LoadSavedGame();
  EXPECT_TRUE(ctx.match.resumedGame);
  EXPECT_EQ(ctx.gameBoard, played);
  EXPECT_EQ(ctx.sideToMove, 2);
}

}  // namespace
}  // namespace zanthe
