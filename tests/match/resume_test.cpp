// Leaving in the middle of a game and coming back: a confirmed quit, a hang-up and an interrupt
// store the game; the next run in the same directory resumes it without the board questions,
// with its clocks and counters, and deletes the file once the game is over.
#include <gtest/gtest.h>

#include <string>

#include "game/game_context.h"
#include "match/state_files.h"
#include "support/scripted_host.h"
#include "support/setup_script.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

using H = ScriptedHost;
using testing::SetupAnswers;

constexpr int kWhiteLine = 7;  // WHITE's message line on a 4 x 4 board, home row at the top
const char* kPrompt = "YOUR MOVE?  ";

// A resumed game asks only the draw, home-row and level questions.
SetupAnswers ResumedAnswers() {
  SetupAnswers a;
  a.boardRows = "";
  a.pieces = "";
  return a;
}

ScriptedOptions Options() {
  ScriptedOptions o;
  o.timeLimit = 900;
  return o;
}

constexpr int kBlackLine = 20;  // BLACK's, on the bottom edge

// Both sides at the keyboard, so that every move is the script's.
void BothAtTheKeyboard(const testing::TempDir& dir) {
  dir.Write("VORLIN.SET", " 1  1  1  1 \r\n 0 \r\n 7  4  2  3 \r\n");
}

// Run 1: WHITE plays (1,4) and (2,4), BLACK (1,1) and (1,2); at WHITE's third turn `leave` is
// typed after a few seconds of thinking.
void PlayTwoMovesThen(H& host, std::vector<HostInput> leave) {
  testing::StartGame(host);
  host.OnText(kWhiteLine, 29, kPrompt, H::Keys("14"))
      .OnText(kBlackLine, 29, kPrompt, H::Keys("11"))
      .OnText(kWhiteLine, 29, kPrompt, H::Keys("24"))
      .OnText(kBlackLine, 29, kPrompt, H::Keys("12"))
      .OnText(kWhiteLine, 29, kPrompt, std::move(leave), 3.0);
}

struct Stored {
  double gameTime, whiteTime, blackTime;
  Board board;
};

Stored StoredGame() {
  return Stored{ctx.gameTime, ctx.sideTime[1], ctx.sideTime[2], ctx.gameBoard};
}

// Run 2: the game comes back where it was left; WHITE completes column 4 and wins.
void ResumeAndFinish(const testing::TempDir& dir, const Stored& stored) {
  H host(Options());
  testing::StartGame(host, ResumedAnswers());
  std::string gameLine, clockLine;
  double gameTimeAtPrompt = -1, whiteTimeAtPrompt = -1;
  Board boardAtPrompt;
  host.Check([&host] { return host.Text(kWhiteLine, 29, 12) == kPrompt; },
             [&] {
               gameLine = host.Text(1, 1, 35);
               clockLine = host.Text(23, 35, 36);
               gameTimeAtPrompt = ctx.gameTime;
               whiteTimeAtPrompt = ctx.sideTime[1];
               boardAtPrompt = ctx.gameBoard;
             });
  host.OnText(kWhiteLine, 29, kPrompt, H::Keys("34"))
      .OnText(kBlackLine, 29, kPrompt, H::Keys("13"))
      .OnText(kWhiteLine, 29, kPrompt, H::Keys("44"))
      .OnScreen("PRESS ANY KEY FOR NEXT GAME", {H::FKey(1)})
      .OnScreen("QUIT?", H::Keys("Y"));
  ASSERT_EQ(host.Run(""), 0) << host.Dump();
  ASSERT_TRUE(host.ScriptDone()) << host.Dump();
  // The first pass shows the stored counters unchanged: round 3, move 5, WHITE to move.
  EXPECT_EQ(gameLine, "GAME:    1  ROUND:    3  MOVE:    5");
  EXPECT_EQ(boardAtPrompt, stored.board);
  // The clocks go on from the stored times (plus the second or two of the set-up).
  EXPECT_GE(gameTimeAtPrompt, stored.gameTime);
  EXPECT_LE(gameTimeAtPrompt, stored.gameTime + 3);
  EXPECT_GE(whiteTimeAtPrompt, stored.whiteTime);
  EXPECT_NE(clockLine.find("BLACK:"), std::string::npos) << clockLine;
  EXPECT_TRUE(host.ScreenShows("WHITE WINS GAME NUMBER 1 IN 4 ROUNDS")) << host.Dump();
  EXPECT_FALSE(dir.Exists("VORLIN.TMP"));
  EXPECT_EQ(ctx.match.tally[1], 1);
}

TEST(ResumeTest, QuitDuringAGameThenTheNextRunResumesAndFinishesIt) {
  testing::TempDir dir;
  BothAtTheKeyboard(dir);
  Stored stored;
  {
    H host(Options());
    PlayTwoMovesThen(host, {H::FKey(1)});
    host.OnScreen("QUIT?", H::Keys("Y"));
    ASSERT_EQ(host.Run(""), 0) << host.Dump();
    ASSERT_TRUE(host.ScriptDone()) << host.Dump();
    ASSERT_TRUE(dir.Exists("VORLIN.TMP"));
    stored = StoredGame();
    EXPECT_GE(stored.whiteTime, 3);
  }
  ResumeAndFinish(dir, stored);
}

TEST(ResumeTest, HangUpAndInterruptStoreTheGameLikeAConfirmedQuit) {
  for (HostInput leave : {H::HangUp(), H::Interrupt()}) {
    SCOPED_TRACE(leave.kind == HostInput::kHangUp ? "hang-up" : "interrupt");
    testing::TempDir dir;
    BothAtTheKeyboard(dir);
    Stored stored;
    {
      H host(Options());
      PlayTwoMovesThen(host, {leave});
      ASSERT_EQ(host.Run(""), 0) << host.Dump();
      ASSERT_TRUE(dir.Exists("VORLIN.TMP"));
      ASSERT_TRUE(dir.Exists("VORLIN.SCR"));
      ASSERT_TRUE(dir.Exists("VORLIN.SET"));
      stored = StoredGame();
    }
    ResumeAndFinish(dir, stored);
  }
}

TEST(ResumeTest, HangUpWhileAMoveIsBeingMadeStoresThePositionBeforeIt) {
  testing::TempDir dir;
  H host(Options());
  testing::StartGame(host);
  host.OnText(kWhiteLine, 29, kPrompt, H::Keys("14"))
      .When([] { return ctx.match.moveInProgress && ctx.sideToMove == 2; }, 0, {H::HangUp()});
  ASSERT_EQ(host.Run(""), 0) << host.Dump();
  ASSERT_TRUE(host.ScriptDone());
  ctx = GameContext{};
  LoadSavedGame();
  ASSERT_TRUE(ctx.match.resumedGame);
  EXPECT_EQ(ctx.sideToMove, 2);
  EXPECT_EQ(ctx.moveNumber, 2);
  EXPECT_EQ(ctx.gameBoard.cell[1][4], -1);
  // BLACK's half-made move is not stored.
  EXPECT_EQ(ctx.gameBoard.cell[0][1], 1);
  EXPECT_EQ(ctx.gameBoard.cell[0][2], 0);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) EXPECT_LE(ctx.gameBoard.cell[r][c], 0);
  EXPECT_EQ(ctx.placementQueue[2].count, 0);
  EXPECT_EQ(ctx.historySlot, 1);
}

// A quit confirmed while the winning move is being made stores the game right after that move,
// before its turn start could find the line; the next run takes it over and finds the win.
TEST(ResumeTest, AGameStoredRightAfterItsWinningMoveResumesIntoItsWin) {
  testing::TempDir dir;
  BothAtTheKeyboard(dir);
  {
    H host(Options());
    PlayTwoMovesThen(host, H::Keys("34"));
    host.OnText(kBlackLine, 29, kPrompt, H::Keys("13"))
        .OnText(kWhiteLine, 29, kPrompt, H::Keys("44"))
        .When([] { return ctx.match.moveInProgress && ctx.moveNumber == 7; }, 0, {H::FKey(1)})
        .OnScreen("QUIT?", H::Keys("Y"));
    ASSERT_EQ(host.Run(""), 0) << host.Dump();
    ASSERT_TRUE(host.ScriptDone()) << host.Dump();
    EXPECT_FALSE(ctx.match.gameOver);
    EXPECT_EQ(ctx.sideToMove, 2);
    EXPECT_EQ(dir.Read("VORLIN.SCR"), " 0             0             0 \r\n");
  }
  H host(Options());
  testing::StartGame(host, ResumedAnswers());
  host.OnScreen("PRESS ANY KEY FOR NEXT GAME", {H::FKey(1)}).OnScreen("QUIT?", H::Keys("Y"));
  ASSERT_EQ(host.Run(""), 0) << host.Dump();
  ASSERT_TRUE(host.ScriptDone()) << host.Dump();
  EXPECT_TRUE(host.ScreenShows("WHITE WINS GAME NUMBER 1 IN 4 ROUNDS")) << host.Dump();
  EXPECT_EQ(ctx.match.tally[1], 1);
  EXPECT_FALSE(dir.Exists("VORLIN.TMP"));
}

TEST(ResumeTest, HangUpAtTheTitleScreenLeavesTheFilesAlone) {
  testing::TempDir dir;
  const std::string settings = " 2            2             3             4 \r\n";
  dir.Write("VORLIN.SET", settings);
  dir.Write("VORLIN.SCR", " 5  6  7 \r\n");
  H host(Options());
  host.OnScreen("PRESS SPACE BAR TO BEGIN-", {H::HangUp()});
  ASSERT_EQ(host.Run(""), 0) << host.Dump();
  EXPECT_EQ(dir.Read("VORLIN.SET"), settings);
  EXPECT_EQ(dir.Read("VORLIN.SCR"), " 5  6  7 \r\n");
}

TEST(ResumeTest, HangUpDuringTheSetUpOfAResumedGameKeepsItStored) {
  testing::TempDir dir;
  BothAtTheKeyboard(dir);
  {
    H host(Options());
    PlayTwoMovesThen(host, {H::HangUp()});
    ASSERT_EQ(host.Run(""), 0) << host.Dump();
  }
  std::string stored = dir.Read("VORLIN.TMP");
  ASSERT_FALSE(stored.empty());
  {
    H host(Options());
    host.OnScreen("PRESS SPACE BAR TO BEGIN-", H::Keys(" "))
        .OnScreen("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", H::Keys("N"))
        .OnScreen("WHITE HOME ROW AT TOP", {H::HangUp()});
    ASSERT_EQ(host.Run(""), 0) << host.Dump();
  }
  EXPECT_EQ(dir.Read("VORLIN.TMP"), stored);
}

TEST(ResumeTest, HangUpWhileAResumedGameIsAnnouncedDoesNotBringItBack) {
  testing::TempDir dir;
  BothAtTheKeyboard(dir);
  {
    H host(Options());
    PlayTwoMovesThen(host, {H::HangUp()});
    ASSERT_EQ(host.Run(""), 0) << host.Dump();
    ASSERT_TRUE(dir.Exists("VORLIN.TMP"));
  }
  H host(Options());
  testing::StartGame(host, ResumedAnswers());
  host.OnText(kWhiteLine, 29, kPrompt, H::Keys("34"))
      .OnText(kBlackLine, 29, kPrompt, H::Keys("13"))
      .OnText(kWhiteLine, 29, kPrompt, H::Keys("44"))
      .OnScreen("WHITE WINS GAME NUMBER 1", {H::HangUp()}, 0);
  ASSERT_EQ(host.Run(""), 0) << host.Dump();
  ASSERT_TRUE(host.ScriptDone());
  EXPECT_FALSE(dir.Exists("VORLIN.TMP"));
}

TEST(ResumeTest, AHostileSavedGameIsIgnoredAndANewGameIsSetUp) {
  testing::TempDir dir;
  // A board of nine rows: nothing of it may be taken over.
  dir.Write("VORLIN.TMP", " 50  20  30 \r\n 2  1 \r\n 7  4  9  5 \r\n 9  9 \r\n");
  H host(Options());
  testing::StartGame(host);
  host.OnText(kWhiteLine, 29, kPrompt, {H::FKey(1)}).OnScreen("QUIT?", H::Keys("Y"));
  ASSERT_EQ(host.Run(""), 0) << host.Dump();
  ASSERT_TRUE(host.ScriptDone()) << host.Dump();
  EXPECT_EQ(ctx.boardRows, 4);
  EXPECT_EQ(ctx.pieceLimit, 5);
  EXPECT_EQ(ctx.sideToMove, 1);
  EXPECT_LT(ctx.gameTime, 20);
}

}  // namespace
}  // namespace zanthe
