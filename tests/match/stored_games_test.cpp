// What the game stores it takes back whole: random matches of the computer against itself
// (random board sizes, piece limits, levels, pauses, draw offers, tallies), left at random
// moments by a hang-up, an interrupt or a confirmed quit, and resumed in a later run, some of
// them with their clocks close to the limit or their counters close to 32767. Every saved game,
// tally and settings file written is read back equal, field by field, to what was stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "match/clocks.h"
#include "match/state_files.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

using H = ScriptedHost;

// How often each kind of stored game turned up, so that the test shows it covered them.
struct Seen {
  int stored = 0;
  int resumedAndStoredAgain = 0;
  int countdown = 0;
  int moveNumberStopped = 0;
  int roundStopped = 0;
  int clocksAtLimit = 0;
  int laterGame = 0;
};

void ExpectSameGame(const GameContext& got, const GameContext& stored, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(got.gameBoard, stored.gameBoard);
  for (int s = 0; s <= 2; ++s) EXPECT_EQ(got.placementQueue[s], stored.placementQueue[s]);
  for (int i = 0; i <= kHistorySlots; ++i)
    EXPECT_EQ(got.positionHistory[i], stored.positionHistory[i]) << "history slot " << i;
  EXPECT_EQ(got.historySlot, stored.historySlot);
  EXPECT_EQ(got.sideToMove, stored.sideToMove);
  EXPECT_EQ(got.moveNumber, stored.moveNumber);
  EXPECT_EQ(got.roundNumber, stored.roundNumber);
  EXPECT_EQ(got.drawPending, stored.drawPending);
  EXPECT_EQ(got.drawSide, stored.drawSide);
  EXPECT_EQ(got.drawRound, stored.drawRound);
  for (int s = 0; s <= 2; ++s) EXPECT_EQ(got.piecesAtRefusal[s], stored.piecesAtRefusal[s]);
  EXPECT_EQ(got.firstSide, stored.firstSide);
  EXPECT_EQ(got.boardRows, stored.boardRows);
  EXPECT_EQ(got.boardCols, stored.boardCols);
  EXPECT_EQ(got.lineLength, stored.lineLength);
  EXPECT_EQ(got.pieceLimit, stored.pieceLimit);
  for (int i = 0; i <= kMaxN; ++i) EXPECT_EQ(got.reservedTable[i], stored.reservedTable[i]);
  EXPECT_EQ(got.gameTime, stored.gameTime);
  for (int s = 0; s <= 2; ++s) EXPECT_EQ(got.sideTime[s], stored.sideTime[s]);
}

void ExpectSameSettingsAndTally(const GameContext& got, const GameContext& stored,
                                const std::string& where) {
  SCOPED_TRACE(where);
  for (int s = 1; s <= 2; ++s) EXPECT_EQ(got.settings.playerType[s], stored.settings.playerType[s]);
  EXPECT_EQ(got.settings.level, stored.settings.level);
  // The pause is written with seven significant digits.
  EXPECT_NEAR(got.settings.moveDelay, stored.settings.moveDelay, 1e-6);
  EXPECT_EQ(got.settings.boardFlipped, stored.settings.boardFlipped);
  EXPECT_EQ(got.settings.whiteColour, stored.settings.whiteColour);
  EXPECT_EQ(got.settings.blackColour, stored.settings.blackColour);
  EXPECT_EQ(got.settings.neutralColour, stored.settings.neutralColour);
  EXPECT_EQ(got.settings.lightSquareColour, stored.settings.lightSquareColour);
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(got.match.tally[i], stored.match.tally[i]);
}

class StoredGamesTest : public ::testing::Test {
 protected:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

  // A settings file with WHITE at the keyboard, which answers the board questions, and BLACK
  // on the computer, or both at the keyboard; a random pause and random colours; a random tally.
  void PlantSettingsAndTally(const testing::TempDir& dir, bool bothAtTheKeyboard) {
    char settings[256];
    std::snprintf(settings, sizeof settings, " 1  %d  .%d  %d \r\n %d \r\n %d  %d  %d  %d \r\n",
                  bothAtTheKeyboard ? 1 : 2, Pick(1, 5), Pick(1, 3), Chance(0.5) ? -1 : 0,
                  Pick(2, 4), Pick(5, 7), Pick(2, 7), Chance(0.5) ? 3 : 7);
    dir.Write("VORLIN.SET", settings);
    const int most = Chance(0.2) ? 32767 : 40;
    char tally[64];
    std::snprintf(tally, sizeof tally, " %d  %d  %d \r\n", Pick(0, most), Pick(0, most),
                  Pick(0, most));
    dir.Write("VORLIN.SCR", tally);
  }

  // Leaves once `moves` moves of a game were made (or `seconds` passed), after a random part of
  // a turn, in one of the ways that store the game.
  void LeaveLater(H& host, double seconds) {
    // Now and then late enough for a later game of the match, after the wait between games.
    const bool late = Chance(0.2);
    const int moves = late ? Pick(40, 200) : Pick(1, 40);
    if (late) seconds += 1200;
    const double delay = Pick(0, 30) / 10.0;
    std::vector<HostInput> leave;
    switch (Pick(0, 2)) {
      case 0:
        leave = {H::HangUp()};
        break;
      case 1:
        leave = {H::Interrupt()};
        break;
      default:
        leave = {H::FKey(1)};
        break;
    }
    const bool quitKey =
        leave[0].kind != HostInput::kHangUp && leave[0].kind != HostInput::kInterrupt;
    const double start = host.Now();
    // Turns counted as they pass (the move number alone stops at 32767).
    struct Turns {
      int16_t move = -1;
      int16_t side = 0;
      int count = 0;
    };
    auto turns = std::make_shared<Turns>();
    host.When(
        [&host, moves, start, seconds, turns, quitKey] {
          if (ctx.match.clocksRunning &&
              (ctx.moveNumber != turns->move || ctx.sideToMove != turns->side)) {
            turns->move = ctx.moveNumber;
            turns->side = ctx.sideToMove;
            ++turns->count;
          }
          // F1 is taken during a game (the announcement of a result ignores it).
          return (turns->count > moves || host.Now() - start > seconds) &&
                 (!quitKey || ctx.match.clocksRunning);
        },
        delay, leave);
    if (quitKey) host.OnScreen("QUIT?", H::Keys("Y"), 0.1);
  }

  // Both sides at the keyboard: the computer plays both for a while, then the side to move
  // offers a draw and the other refuses it, and the computer plays on.
  void RefuseADraw(H& host) {
    host.OnScreen("YOUR MOVE?", {H::FKey(3), H::FKey(4)});
    const int moves = Pick(0, 12);
    const double start = host.Now();
    host.When([moves] { return ctx.moveNumber > moves; }, 0, {H::FKey(3), H::FKey(4)})
        .When(
            [] {
              return ctx.settings.playerType[ctx.sideToMove] == kKbd && !ctx.match.moveInProgress;
            },
            0.5, H::Keys("D"))
        .When(
            [&host, start] {
              return host.ScreenShows("OFFER A DRAW (Y/N)?") || host.Now() - start > 600;
            },
            0.2, H::Keys("Y"))
        .When(
            [&host, start] {
              return host.ScreenShows("ACCEPT A DRAW (Y/N)?") || host.Now() - start > 600;
            },
            0.2, H::Keys("N"))
        .When([] { return true; }, 0.2, {H::FKey(3), H::FKey(4)});
  }

  // The first run in a fresh directory: a new game with random answers.
  void NewMatch(H& host, bool bothAtTheKeyboard) {
    host.OnScreen("PRESS SPACE BAR TO BEGIN-", H::Keys(" "));
    const int n = Pick(3, 6);
    host.OnScreen("NO. OF BOARD ROWS (3,4,5,6)? ", H::Keys(std::to_string(n)));
    if (n > 3) {
      const char* labels = "0123456789ABCDEFGH";
      const int pieces = Pick(n, (n * n - 2) / 2);
      host.OnScreen("NO. OF PIECES (", H::Keys(std::string(1, labels[pieces])));
    }
    AnswerTheRest(host, true, !bothAtTheKeyboard);
    if (bothAtTheKeyboard) RefuseADraw(host);
  }

  // The questions a game asks after the board's: the draw offers (not while a countdown runs),
  // the home row and the level. In a new match WHITE goes to the computer at the first of them.
  void AnswerTheRest(H& host, bool drawQuestion, bool whiteToComputer) {
    std::vector<HostInput> draws;
    if (whiteToComputer) draws.push_back(H::FKey(3));
    draws.push_back(H::Key(Chance(0.7) ? 'Y' : 'N'));
    if (drawQuestion) host.OnScreen("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", draws);
    host.OnScreen("WHITE HOME ROW AT TOP (1) OR BOTTOM (2) OF SCREEN? ",
                  H::Keys(Chance(0.5) ? "1" : "2"));
    host.OnScreen("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", H::Keys(std::to_string(Pick(1, 3))));
  }

  // Moves the stored game on in time as a much longer game would have: its clocks close to
  // the limit, or (with both sides at the piece limit and no countdown running, which 20 more
  // turns leave as they are) its counters close to 32767 or to where both have stopped.
  void Age() {
    ctx = GameContext{};
    LoadSavedGame();
    ASSERT_TRUE(ctx.match.resumedGame);
    if (Chance(0.4)) {
      ctx.gameTime = kClockLimit - Pick(0, 40);
      ctx.sideTime[1] = kClockLimit - Pick(0, 40);
      ctx.sideTime[2] = kClockLimit - Pick(0, 40);
    }
    const bool full =
        ctx.gameBoard.cell[0][1] == ctx.pieceLimit && ctx.gameBoard.cell[0][2] == ctx.pieceLimit;
    if (full && !ctx.drawPending && ctx.moveNumber < 32767 && Chance(0.6)) {
      const int turn = ctx.moveNumber;
      const int target = Chance(0.5) ? 32767 - Pick(0, 30) : 65533 - Pick(0, 60);
      const int later = turn + (target - turn) / 20 * 20;
      ctx.moveNumber = static_cast<int16_t>(std::min(later, 32767));
      ctx.roundNumber = static_cast<int16_t>(std::min((later + 1) / 2, 32767));
    }
    SaveGame();
    ctx = GameContext{};
  }

  // Reads back what the run stored and compares it with the game as it was at the exit.
  void ExpectStoredWhole(const testing::TempDir& dir, const GameContext& atExit, bool resumed,
                         const std::string& where) {
    const bool stored = dir.Exists("VORLIN.TMP");
    ctx = GameContext{};
    LoadSettings();
    LoadScores();
    if (stored) LoadSavedGame();
    EXPECT_EQ(ctx.match.resumedGame, stored) << where;
    ExpectSameSettingsAndTally(ctx, atExit, where);
    if (!stored) return;
    ExpectSameGame(ctx, atExit, where);
    ++seen_.stored;
    if (resumed) ++seen_.resumedAndStoredAgain;
    if (atExit.drawPending) ++seen_.countdown;
    if (atExit.moveNumber == 32767) ++seen_.moveNumberStopped;
    if (atExit.roundNumber == 32767) ++seen_.roundStopped;
    if (atExit.gameTime == kClockLimit) ++seen_.clocksAtLimit;
    if (atExit.match.gameNumber > 1) ++seen_.laterGame;
  }

  std::mt19937 random_{20261225};
  Seen seen_;
};

TEST_F(StoredGamesTest, EveryStoredGameTallyAndSettingIsTakenBackWhole) {
  constexpr int kMatches = 60;
  for (int match = 0; match < kMatches; ++match) {
    testing::TempDir dir;
    const bool bothAtTheKeyboard = Chance(0.4);
    PlantSettingsAndTally(dir, bothAtTheKeyboard);
    const int runs = Pick(1, 3);
    for (int run = 0; run < runs; ++run) {
      const std::string where = "match " + std::to_string(match) + ", run " + std::to_string(run);
      bool resumed = false;
      bool drawQuestion = true;
      if (run > 0 && dir.Exists("VORLIN.TMP")) {
        Age();
        ctx = GameContext{};
        LoadSavedGame();
        resumed = ctx.match.resumedGame;
        drawQuestion = !ctx.drawPending;
        ctx = GameContext{};
      }
      ScriptedOptions o;
      o.startOfDay = Pick(0, 86000);
      o.timeLimit = 3000;
      H host(o);
      if (run == 0) {
        NewMatch(host, bothAtTheKeyboard);
      } else {
        host.OnScreen("PRESS SPACE BAR TO BEGIN-", H::Keys(" "));
        AnswerTheRest(host, drawQuestion, false);
      }
      LeaveLater(host, Pick(5, 200));
      ASSERT_EQ(host.Run(Chance(0.5) ? "S" : ""), 0) << where << host.Dump();
      ASSERT_TRUE(host.ScriptDone()) << where << host.Dump();
      const GameContext atExit = ctx;
      ExpectStoredWhole(dir, atExit, resumed, where);
    }
  }
  // The matches covered what they are meant to.
  EXPECT_GT(seen_.stored, kMatches);
  EXPECT_GT(seen_.resumedAndStoredAgain, 0);
  EXPECT_GT(seen_.countdown, 0);
  EXPECT_GT(seen_.moveNumberStopped, 0);
  EXPECT_GT(seen_.roundStopped, 0);
  EXPECT_GT(seen_.clocksAtLimit, 0);
  EXPECT_GT(seen_.laterGame, 0);
  std::printf(
      "stored %d (resumed and stored again %d): countdown %d, move number at 32767 %d, "
      "round at 32767 %d, clocks at the limit %d, in a later game %d\n",
      seen_.stored, seen_.resumedAndStoredAgain, seen_.countdown, seen_.moveNumberStopped,
      seen_.roundStopped, seen_.clocksAtLimit, seen_.laterGame);
}

}  // namespace
}  // namespace zanthe
