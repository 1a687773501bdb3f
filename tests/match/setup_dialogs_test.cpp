// The set-up questions through the whole program: which are asked, the labels they accept and
// show, and the computer's own choice when both sides are played by it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/game_context.h"
#include "support/scripted_host.h"
#include "support/setup_script.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

using H = ScriptedHost;
using testing::SetupAnswers;

ScriptedOptions Options() {
  ScriptedOptions o;
  o.timeLimit = 300;
  return o;
}

// Quits at the first move prompt.
void QuitAtFirstMove(H& host) {
  host.OnScreen("YOUR MOVE?", {H::FKey(1)}).OnScreen("QUIT?", H::Keys("Y"));
}

TEST(SetupDialogsTest, PiecesQuestionListsTheLimitsOfTheBoardAndThreeRowsAskNone) {
  const struct {
    const char* rows;
    const char* prompt;  // "" when no pieces question is asked
    const char* answer;
    int pieceLimit;
  } cases[] = {
      {"3", "", "", 3},
      {"4", "NO. OF PIECES (4,5,6,7)? ", "7", 7},
      {"5", "NO. OF PIECES (5,6,7,8,9,A=10,B=11)? ", "B", 11},
      {"6", "NO. OF PIECES (6,7,8,9,A=10,B=11,C=12,D=13,E=14,F=15,G=16,H=17)? ", "6", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    testing::TempDir dir;
    H host(Options());
    SetupAnswers a;
    a.boardRows = a.pieces = "";
    bool piecesAsked = false;
    host.OnScreen("PRESS SPACE BAR TO BEGIN-", H::Keys(" "));
    host.OnScreen("NO. OF BOARD ROWS (3,4,5,6)? ", H::Keys(c.rows));
    if (*c.prompt != '\0') host.OnText(6, 1, c.prompt, H::Keys(c.answer));
    host.Check([&host] { return host.ScreenShows("ALLOW COMPUTER TO OFFER DRAWS"); },
               [&] { piecesAsked = host.ScreenShows("NO. OF PIECES"); });
    testing::AnswerSetup(host, a);
    QuitAtFirstMove(host);
    ASSERT_EQ(host.Run(""), 0) << host.Dump();
    ASSERT_TRUE(host.ScriptDone()) << host.Dump();
    EXPECT_FALSE(piecesAsked);  // rows 3 to 6 are cleared before the next question
    EXPECT_EQ(ctx.boardRows, c.rows[0] - '0');
    EXPECT_EQ(ctx.boardCols, ctx.boardRows);
    EXPECT_EQ(ctx.lineLength, ctx.boardRows);
    EXPECT_EQ(ctx.pieceLimit, c.pieceLimit);
    // (the quit mark at column 77 covers the trailing blank of a two-digit limit)
    const std::string options = "NO. PIECES: " + std::to_string(c.pieceLimit);
    EXPECT_EQ(host.Text(1, 63, static_cast<int>(options.size())), options);
  }
}

TEST(SetupDialogsTest, OnlyListedLabelsAreTakenAndLowerCaseLettersAreNot) {
  testing::TempDir dir;
  H host(Options());
  const std::string rows = "NO. OF BOARD ROWS (3,4,5,6)? ";
  const std::string pieces = "NO. OF PIECES (5,6,7,8,9,A=10,B=11)? ";
  std::string echo;
  host.OnScreen("PRESS SPACE BAR TO BEGIN-", H::Keys(" "))
      .OnText(5, 1, rows, H::Keys("27x0"))
      // Still waiting, nothing echoed: now a listed one.
      .OnText(5, 1, rows + " ", H::Keys("5"), 1.0)
      .OnText(6, 1, pieces, H::Keys("a"))
      .OnText(6, 1, pieces + " ", H::Keys("A"), 1.0)
      .Check([&] { return host.Text(6, 38, 1) == "A"; }, [&] { echo = host.Text(6, 1, 38); });
  SetupAnswers a;
  a.boardRows = a.pieces = "";
  testing::AnswerSetup(host, a);
  QuitAtFirstMove(host);
  ASSERT_EQ(host.Run(""), 0) << host.Dump();
  ASSERT_TRUE(host.ScriptDone()) << host.Dump();
  EXPECT_EQ(ctx.boardRows, 5);
  EXPECT_EQ(ctx.pieceLimit, 10);
  EXPECT_EQ(echo, pieces + "A");
}

TEST(SetupDialogsTest, LevelPromptStartsAgainWithItsToneOnAnyOtherKey) {
  testing::TempDir dir;
  H host(Options());
  SetupAnswers a;
  a.level = "";
  testing::StartGame(host, a);
  // "x" is made upper case and refused; F7 arrives as an extended key, its trap being off.
  host.OnScreen("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", H::Keys("x"))
      .OnTone(432, {H::FKey(7)}, 0.5)
      .OnTone(432, H::Keys("0"), 0.5)
      .OnTone(432, H::Keys("7"), 0.5);
  QuitAtFirstMove(host);
  ASSERT_EQ(host.Run(""), 0) << host.Dump();
  ASSERT_TRUE(host.ScriptDone()) << host.Dump();
  int levelTones = 0;
  for (const ToneRecord& t : host.Tones()) levelTones += t.frequency == 432;
  EXPECT_EQ(levelTones, 4);
  EXPECT_EQ(ctx.settings.level, 7);
  EXPECT_EQ(host.Text(25, 46, 15), "F7/F8=LEVEL (7)");
}

TEST(SetupDialogsTest, AnswersAreEchoedAndSetTheGame) {
  testing::TempDir dir;
  H host(Options());
  SetupAnswers a;
  a.draws = "y";
  a.homeRow = "2";
  a.level = "4";
  testing::StartGame(host, a);
  QuitAtFirstMove(host);
  ASSERT_EQ(host.Run(""), 0) << host.Dump();
  ASSERT_TRUE(host.ScriptDone()) << host.Dump();
  EXPECT_TRUE(ctx.settings.computerMayOfferDraws);
  EXPECT_TRUE(ctx.settings.boardFlipped);
  EXPECT_EQ(ctx.settings.level, 4);
  EXPECT_EQ(host.Text(1, 53, 6), "      ");  // no NODRAW when the computer may offer draws
  EXPECT_EQ(host.At(2, 38).attr, 0x10);      // the name in black on blue
  EXPECT_EQ(host.Text(2, 38, 6), "ZANTHE");
}

TEST(SetupDialogsTest, BothSidesComputerPickARandomSizeWithTheLowestPieceLimit) {
  std::set<int> sizes;
  for (double start : {1000.0, 2000.0, 3000.0, 4000.0, 5000.0, 6000.0}) {
    testing::TempDir dir;
    dir.Write("VORLIN.SET", " 2  2  1  1 \r\n-1 \r\n 7  4  2  3 \r\n");
    ScriptedOptions o = Options();
    o.startOfDay = start;
    H host(o);
    SetupAnswers a;
    a.boardRows = a.pieces = "";
    testing::StartGame(host, a);
    host.OnScreen("GAME:    1  ROUND:    1  MOVE:    1", {H::FKey(1)})
        .OnScreen("QUIT?", H::Keys("Y"));
    ASSERT_EQ(host.Run(""), 0) << host.Dump();
    ASSERT_TRUE(host.ScriptDone()) << host.Dump();
    EXPECT_GE(ctx.boardRows, 3);
    EXPECT_LE(ctx.boardRows, 6);
    EXPECT_EQ(ctx.boardCols, ctx.boardRows);
    EXPECT_EQ(ctx.pieceLimit, ctx.boardRows);
    sizes.insert(ctx.boardRows);
  }
  EXPECT_GE(sizes.size(), 2u);
}

}  // namespace
}  // namespace zanthe
