// Fuzz target for the readers of the three state files and of the help text's lines. The first
// byte picks the reader (settings, tally, saved game, help lines) and the screen kind; the rest
// is the file's contents, read from a memory file through the same opening and bounded reading
// as on disk. After every read the values the game relies on must be in range.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include "game/game_context.h"
#include "match/clocks.h"
#include "match/state_files.h"
#include "platform/text_file.h"
#include "rules/board.h"
#include "rules/lines.h"

namespace zanthe {
namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckSettings() {
  Require(ctx.settings.playerType[1] == kKbd || ctx.settings.playerType[1] == kCmp);
  Require(ctx.settings.playerType[2] == kKbd || ctx.settings.playerType[2] == kCmp);
  Require(ctx.settings.moveDelay >= 0.1f && ctx.settings.moveDelay <= 9.9f);
  Require(
      ctx.settings.level == 0 ||
      (ctx.settings.level >= 1 && ctx.settings.level <= ctx.settings.maxLevel));  // 0: never set
  for (int c : {ctx.settings.whiteColour, ctx.settings.blackColour, ctx.settings.neutralColour})
    Require(c >= 2 && c <= 7);
  Require(ctx.settings.lightSquareColour == ctx.settings.palette->cyan ||
          ctx.settings.lightSquareColour == ctx.settings.palette->white);
  if (ctx.settings.colourDisplay)
    Require(ctx.settings.lightSquareColour != ctx.settings.whiteColour);
}

void CheckScores() {
  for (int t : ctx.match.tally) Require(t >= 0 && t <= 32767);
}

void CheckBoard(const Board& b, int n) {
  int count[3] = {};
  for (int r = 0; r <= 6; ++r)
    for (int c = 0; c <= 6; ++c) {
      int v = b.cell[r][c];
      bool square = r >= 1 && r <= n && c >= 1 && c <= n;
      bool counter = r == 0 && (c == 1 || c == 2);
      if (square) {
        Require(v >= -1 && v <= 1);
        if (v != 0) ++count[v < 0 ? 1 : 2];
      } else if (!counter) {
        Require(v == 0);
      }
    }
  Require(b.cell[0][1] == count[1] && b.cell[0][2] == count[2]);
  Require(count[1] <= ctx.pieceLimit && count[2] <= ctx.pieceLimit);
}

void CheckSavedGame() {
  int n = ctx.boardRows;
  Require(n >= 3 && n <= kMaxN && ctx.boardCols == n && ctx.lineLength == n);
  Require(ctx.pieceLimit >= LowestPieceLimit(n) && ctx.pieceLimit <= HighestPieceLimit(n));
  Require(ctx.sideToMove == 1 || ctx.sideToMove == 2);
  Require(ctx.firstSide == 1 || ctx.firstSide == 2);
  Require(ctx.moveNumber >= 1 && ctx.roundNumber >= 1);
  Require(ctx.gameTime >= 0 && ctx.sideTime[1] >= 0 && ctx.sideTime[2] >= 0);
  Require(ctx.historySlot >= 0 && ctx.historySlot <= 10);
  CheckBoard(ctx.gameBoard, n);
  for (int slot = 1; slot <= 10; ++slot) CheckBoard(ctx.positionHistory[slot], n);
  for (int s = 1; s <= 2; ++s) {
    const PlacementQueue& q = ctx.placementQueue[s];
    Require(q.count == ctx.gameBoard.cell[0][s]);
    for (int j = 1; j <= q.count; ++j)
      Require(OwnedBy(s, ctx.gameBoard.cell[q.entry[j].row][q.entry[j].col]));
  }
  if (ctx.drawPending) Require(ctx.drawSide == 1 || ctx.drawSide == 2);
  // A game that can have been played: WHITE began; below 32767 the move number gives the side
  // to move and the round; each side has a piece per move up to the limit; only the side that
  // has just moved may hold a line; the clocks stay within what the file holds.
  Require(ctx.firstSide == kWhite);
  const int turn = ctx.moveNumber;
  if (turn < 32767) {
    Require(ctx.sideToMove == (turn % 2 == 1 ? kWhite : kBlack));
    Require(ctx.roundNumber == (turn + 1) / 2);
    for (int s = 1; s <= 2; ++s) {
      const int moves = s == kWhite ? turn / 2 : (turn - 1) / 2;
      Require(ctx.gameBoard.cell[0][s] == (moves < ctx.pieceLimit ? moves : ctx.pieceLimit));
    }
  } else {
    Require(ctx.gameBoard.cell[0][1] == ctx.pieceLimit &&
            ctx.gameBoard.cell[0][2] == ctx.pieceLimit);
  }
  Require(!HoldsLine(ctx.gameBoard, ctx.sideToMove, n, ctx.lineLength));
  if (ctx.drawPending) Require(ctx.drawRound > 10 && ctx.drawRound <= ctx.roundNumber + 10);
  if (!ctx.drawPending) Require(ctx.drawSide == 0 && ctx.drawRound == 0);
  for (double t : {ctx.gameTime, ctx.sideTime[1], ctx.sideTime[2]}) Require(t <= kClockLimit);
}

}  // namespace
}  // namespace zanthe

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zanthe;
  if (size < 1) return 0;
  static char buffer[1 << 16];
  size_t length = size - 1 < sizeof buffer ? size - 1 : sizeof buffer;
  std::memcpy(buffer, data + 1, length);
  if (length == 0) buffer[length++] = '\n';
  ctx = GameContext{};
  int which = data[0] % 4 % 3;
  ctx.settings.colourDisplay = (data[0] / 3) % 2 == 0;
  if (!ctx.settings.colourDisplay) {
    ctx.settings.palette = &kMonoPalette;
    ctx.settings.whiteColour = ctx.settings.blackColour = ctx.settings.neutralColour =
        ctx.settings.lightSquareColour = 7;
  }
  static int memory = memfd_create("fuzz_state_file", 0);
  static char path[64];
  if (memory < 0) return 0;
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", memory);
  if (ftruncate(memory, 0) != 0 ||
      pwrite(memory, buffer, length, 0) != static_cast<ssize_t>(length))
    return 0;
  TextFile f;
  const bool help = data[0] % 4 == 3;
  if (OpenForRead(f, path, help ? 0 : kStateLineLimit) != OpenResult::kOpened) return 0;
  if (help) {
    // Lines of any length are read in bounded storage, and every byte is read once at most.
    Text<256> line;
    size_t lines = 0;
    while (ReadLine(f, line)) {
      Require(line.size() <= 256);
      Require(++lines <= length);
    }
    Require(AtEnd(f));
  } else if (which == 0) {
    ReadSettings(f);
    CheckSettings();
  } else if (which == 1) {
    ReadScores(f);
    CheckScores();
  } else if (ReadSavedGame(f)) {
    Require(ctx.match.resumedGame);
    CheckSavedGame();
  } else {
    Require(!ctx.match.resumedGame && ctx.boardRows == 0 && ctx.pieceLimit == 0);
  }
  Close(f);
  return 0;
}
