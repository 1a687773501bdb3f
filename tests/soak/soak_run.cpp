#include "soak/soak_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "game/game_context.h"
#include "match/state_files.h"
#include "platform/platform.h"
#include "soak/heap_probe.h"
#include "support/scripted_host.h"
#include "support/setup_script.h"
#include "support/temp_dir.h"

namespace zanthe::testing {

namespace {

using H = ScriptedHost;

// A finished game is looked at once the program waits for the next one.
constexpr std::string_view kNextGamePrompt = "PRESS ANY KEY FOR NEXT GAME";
// Longer than the 600-second wait between games: a run with no move for this long is stuck.
constexpr double kStuckSeconds = 1000;
// Where the heap is first measured when the first game has not ended by then.
constexpr int64_t kBaselineMoves = 500;

// The screen is read cell by cell so that watching the run allocates nothing.
bool RowContains(int row, std::string_view text) {
  const ScreenImage& s = ScreenState();
  const Cell* cells = s.cells[row - 1];
  for (size_t start = 0; start + text.size() <= kScreenCols; ++start) {
    size_t i = 0;
    while (i < text.size() && cells[start + i].ch == static_cast<uint8_t>(text[i])) ++i;
    if (i == text.size()) return true;
  }
  return false;
}

// A line of integers in 14-character zones, as the state files hold them.
void ZoneLine(const int16_t* values, int count, char* out, size_t size) {
  size_t used = 0;
  for (int i = 0; i < count; ++i) {
    int n = std::snprintf(out + used, size - used, "%c%d ", values[i] < 0 ? '-' : ' ',
                          values[i] < 0 ? -values[i] : values[i]);
    used += static_cast<size_t>(n);
    if (i + 1 < count)
      while (used < static_cast<size_t>(14 * (i + 1)) && used + 1 < size) out[used++] = ' ';
  }
  std::snprintf(out + used, size - used, "\r\n");
}

// A whole small file read without the heap; false when it cannot be read.
bool ReadSmallFile(const char* name, char* buffer, size_t size) {
  int fd = open(name, O_RDONLY);
  if (fd < 0) return false;
  ssize_t n = read(fd, buffer, size - 1);
  close(fd);
  if (n < 0) return false;
  buffer[n] = '\0';
  return true;
}

char Label(int value) {
  return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
}

class Monitor {
 public:
  Monitor(const SoakSettings& settings, int64_t target, ScriptedHost& host)
      : settings_(settings), target_(target), host_(host), lastMoveAt_(host.Now()) {}

  // Called whenever the screen changed; true once it is time to quit.
  bool Observe() {
    CountMoves();
    if (ctx.match.gameOver && !ctx.match.clocksRunning && ctx.match.gameNumber != checkedGame_ &&
        RowContains(21, kNextGamePrompt))
      CheckFinishedGame();
    if (!baselineTaken_ && outcome.moves >= kBaselineMoves) TakeBaseline();
    if (host_.Now() - lastMoveAt_ > kStuckSeconds) Fail("no move for 1000 seconds");
    if (baselineTaken_) counter_.CountInto(ctx.match.clocksRunning ? 0 : 1);
    if (outcome.moves < target_ || !ctx.match.clocksRunning || ctx.match.gameOver) return false;
    if (!baselineTaken_) TakeBaseline();
    counter_.CountInto(-1);
    outcome.heapGrowth = static_cast<int64_t>(LiveHeapBytes()) - baselineBytes_;
    if (AllocationCounter::Available()) {
      outcome.allocationsInPlay = static_cast<int64_t>(counter_.Count(0));
      outcome.allocationsBetweenGames = static_cast<int64_t>(counter_.Count(1));
    }
    return true;
  }

  SoakOutcome outcome;

 private:
  void CountMoves() {
    // The counter is reset only after the next game was set up, once the clocks run.
    if (!ctx.match.clocksRunning) return;
    if (ctx.match.gameNumber != game_) {
      game_ = ctx.match.gameNumber;
      historySlot_ = 0;
    }
    // Every move records its position in the ring of ten; the move counter itself stops at
    // 32767 in a game that goes on for ever, so the ring's slot is what counts the moves.
    int delta = (ctx.historySlot - historySlot_ + 10) % 10;
    if (delta == 0) return;
    historySlot_ = ctx.historySlot;
    outcome.moves += delta;
    lastMoveAt_ = host_.Now();
  }

  void CheckFinishedGame() {
    checkedGame_ = ctx.match.gameNumber;
    ++outcome.gamesEnded;
    int tally = ctx.match.tally[0] + ctx.match.tally[1] + ctx.match.tally[2];
    if (tally != outcome.gamesEnded) Fail("the tally differs from the games that ended");
    char expected[128];
    char actual[256];
    ZoneLine(ctx.match.tally, 3, expected, sizeof expected);
    if (!ReadSmallFile("VORLIN.SCR", actual, sizeof actual)) Fail("VORLIN.SCR is missing");
    if (std::strcmp(expected, actual) != 0) Fail("VORLIN.SCR does not hold the tally");
    if (access("VORLIN.TMP", F_OK) == 0) Fail("VORLIN.TMP outlived its game");
    const char* result = ctx.match.winner == 0   ? "DRAW IN"
                         : ctx.match.winner == 1 ? "WHITE WINS"
                                                 : "BLACK WINS";
    std::snprintf(expected, sizeof expected, "%s GAME NUMBER %d IN ", result, ctx.match.gameNumber);
    if (!RowContains(22, expected)) Fail("the announcement does not name the result");
    int n = settings_.boardRows;
    if (n == 0 && (ctx.boardRows < 3 || ctx.boardRows > 6)) Fail("the board size is out of range");
    if (n != 0 && ctx.boardRows != n) Fail("the board size changed");
    int pieces = n == 0 ? ctx.boardRows : n == 3 ? 3 : settings_.pieces;
    if (ctx.pieceLimit != pieces) Fail("the piece limit changed");
    if (ctx.settings.level != settings_.level) Fail("the level changed");
    if (!baselineTaken_) TakeBaseline();
  }

  void TakeBaseline() {
    baselineTaken_ = true;
    baselineBytes_ = static_cast<int64_t>(LiveHeapBytes());
    counter_.Reset();
  }

  [[noreturn]] void Fail(const char* what) {
    counter_.CountInto(-1);
    ADD_FAILURE() << what << " (game " << ctx.match.gameNumber << ", move " << ctx.moveNumber
                  << ", after " << outcome.moves << " moves)\n"
                  << host_.Dump();
    throw ScriptedExit{-1, true};
  }

  const SoakSettings& settings_;
  int64_t target_;
  ScriptedHost& host_;
  int16_t game_ = 0;
  int16_t historySlot_ = 0;
  int16_t checkedGame_ = 0;
  double lastMoveAt_;
  bool baselineTaken_ = false;
  int64_t baselineBytes_ = 0;
  AllocationCounter counter_;
};

// The settings file: the players, a short pause and the level, in zones.
std::string SettingsFile(bool bothComputer, int level) {
  char line[64];
  std::snprintf(line, sizeof line, " %-13d 2             .1            %d \r\n",
                bothComputer ? 2 : 1, level);
  return std::string(line) + "-1 \r\n 7             4             2             3 \r\n";
}

}  // namespace

SoakOutcome RunSoak(const SoakSettings& settings, int64_t moves) {
  TempDir dir;
  bool picksBoard = settings.boardRows == 0;
  dir.Write("VORLIN.SET", SettingsFile(picksBoard, settings.level));

  ScriptedOptions options;
  options.startOfDay = settings.startOfDay;
  options.colour = true;
  options.timeLimit = 1e12;  // the monitor notices a stuck run long before
  ScriptedHost host(options);
  SetupAnswers answers;
  answers.boardRows = picksBoard ? "" : std::to_string(settings.boardRows);
  answers.pieces =
      picksBoard || settings.boardRows == 3 ? "" : std::string(1, Label(settings.pieces));
  answers.draws = settings.draws ? "Y" : "N";
  answers.homeRow = std::to_string(settings.homeRow);
  answers.level = std::to_string(settings.level);
  StartGame(host, answers);
  if (!picksBoard) host.OnScreen("YOUR MOVE?", {H::FKey(3)});  // WHITE to the computer

  Monitor monitor(settings, moves, host);
  host.When([&monitor] { return monitor.Observe(); }, 0, {H::FKey(1)});
  host.OnScreen("QUIT?", H::Keys("y"));
  int code = host.Run(settings.monochrome ? "SM" : "S");
  SoakOutcome outcome = monitor.outcome;
  outcome.virtualSeconds = host.Elapsed();
  outcome.boardRows = ctx.boardRows;
  outcome.pieces = ctx.pieceLimit;
  EXPECT_EQ(code, 0) << host.Dump();
  if (code != 0) return outcome;
  EXPECT_TRUE(host.ScriptDone());
  EXPECT_GE(outcome.moves, moves);

  // At the exit: the tally once more, the settings with both sides on the computer, and the
  // game that was interrupted, stored whole.
  char expected[128];
  ZoneLine(ctx.match.tally, 3, expected, sizeof expected);
  EXPECT_EQ(ctx.match.tally[0] + ctx.match.tally[1] + ctx.match.tally[2], outcome.gamesEnded);
  EXPECT_EQ(dir.Read("VORLIN.SCR"), expected);
  EXPECT_EQ(dir.Read("VORLIN.SET").substr(0, 16), " 2             2");
  int16_t rows = ctx.boardRows;
  ctx = GameContext{};
  LoadSavedGame();
  EXPECT_TRUE(ctx.match.resumedGame);
  EXPECT_EQ(ctx.boardRows, rows);
  return outcome;
}

}  // namespace zanthe::testing
