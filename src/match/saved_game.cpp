// VORLIN.TMP, the game that was in progress when the program last left. It is read into a
// scratch record and taken over only when the whole file was read and the record describes a
// sound game, so that a damaged file never leaves half a game behind.
#include "match/file_items.h"
#include "match/game_context.h"
#include "match/state_file_access.h"
#include "match/state_files.h"
#include "match/turn_snapshot.h"
#include "rules/board.h"

namespace zanthe {

namespace {

// The clock fields show seven digits; a longer time is not one this program wrote.
constexpr double kMaxSeconds = 9999999;

struct SavedGameRecord {
  double gameTime = 0;
  double sideTime[3] = {};
  int16_t sideToMove = 1;
  int16_t firstSide = 1;
  int16_t moveNumber = 1;
  int16_t roundNumber = 1;
  int16_t lineLength = 0;
  int16_t stoneLimit = 0;
  int16_t boardRows = 0;
  int16_t boardCols = 0;
  Board gameBoard;
  int16_t reservedTable[7] = {};
  int16_t historySlot = 0;
  Board positionHistory[11];
  PlacementQueue placementQueue[3];
  bool drawPending = false;
  int16_t drawSide = 0;
  int16_t drawRound = 0;
  int16_t stonesAtRefusal[3] = {};
};

bool ReadTime(TextFile& f, double& t) {
  if (!ReadSeconds(f, kMaxSeconds, t)) return false;
  if (t < 0) t = 0;
  return true;
}

void MendSides(int16_t& sideToMove, int16_t& firstSide) {
  if (sideToMove != 1 && sideToMove != 2) sideToMove = 1;
  if (firstSide != 1 && firstSide != 2) firstSide = 1;
}

void MendCounters(int16_t& moveNumber, int16_t& roundNumber) {
  if (moveNumber < 1) moveNumber = 1;
  if (roundNumber < 1) roundNumber = 1;
}

// Rows 0..n, columns 0..n of a board, one value each.
bool ReadBoard(TextFile& f, int n, Board& b) {
  for (int r = 0; r <= n; ++r)
    for (int c = 0; c <= n; ++c)
      if (!ReadInt16(f, b.cell[r][c])) return false;
  return true;
}

// Only the three square codes on the squares, zeros off them, and row 0 counting each side's
// pieces (at most `limit` of them).
bool SoundBoard(const Board& b, int n, int limit) {
  int count[3] = {};
  for (int r = 1; r <= n; ++r) {
    if (b.cell[r][0] != 0) return false;
    for (int c = 1; c <= n; ++c) {
      int code = b.cell[r][c];
      if (code < -kPieceCode || code > kPieceCode) return false;
      if (code != kEmptyCode) ++count[code < 0 ? 1 : 2];
    }
  }
  if (b.cell[0][0] != 0) return false;
  for (int c = 3; c <= n; ++c)
    if (b.cell[0][c] != 0) return false;
  for (int s = 1; s <= 2; ++s)
    if (b.cell[0][s] != count[s] || count[s] > limit) return false;
  return true;
}

// Each side has at most as many pieces on the board as it has made moves: before move m the
// side that began has made m / 2 moves (rounded up), the other m / 2 (rounded down).
bool PossibleCounts(const Board& b, int moveNumber, int firstSide) {
  const int made = moveNumber - 1;
  for (int s = 1; s <= 2; ++s) {
    const int moves = s == firstSide ? (made + 1) / 2 : made / 2;
    if (b.cell[0][s] > moves) return false;
  }
  return true;
}

// The queue names exactly the side's pieces on the board, each once.
bool SoundQueue(const PlacementQueue& q, const Board& b, int side, int n) {
  int count = q.e[0][0];
  if (count != b.cell[0][side] || q.e[0][1] != 0 || q.e[0][2] != 0) return false;
  for (int j = 1; j <= kMaxStoneLimit; ++j) {
    int r = q.e[j][1];
    int c = q.e[j][2];
    if (q.e[j][0] != 0 || r < 0 || r > n || c < 0 || c > n) return false;
    if (j > count) continue;
    if (r < 1 || c < 1 || !OwnedBy(side, b.cell[r][c])) return false;
    for (int k = 1; k < j; ++k)
      if (q.e[k][1] == r && q.e[k][2] == c) return false;
  }
  return true;
}

// Every item in file order, with the mending rules of each line; false at the first error or
// at a value that no rule can mend.
bool ReadRecord(TextFile& f, SavedGameRecord& g) {
  if (!ReadTime(f, g.gameTime) || !ReadTime(f, g.sideTime[1]) || !ReadTime(f, g.sideTime[2]))
    return false;
  if (!ReadInt16(f, g.sideToMove) || !ReadInt16(f, g.firstSide)) return false;
  MendSides(g.sideToMove, g.firstSide);
  if (!ReadInt16(f, g.moveNumber) || !ReadInt16(f, g.roundNumber) || !ReadInt16(f, g.lineLength) ||
      !ReadInt16(f, g.stoneLimit))
    return false;
  MendCounters(g.moveNumber, g.roundNumber);
  if (!ReadInt16In(f, 3, kMaxN, g.boardRows) || !ReadInt16(f, g.boardCols)) return false;
  int n = g.boardRows;
  if (g.boardCols != n || g.lineLength != n) return false;
  if (g.stoneLimit < LowestStoneLimit(n) || g.stoneLimit > HighestStoneLimit(n)) return false;
  if (!ReadBoard(f, n, g.gameBoard) || !SoundBoard(g.gameBoard, n, g.stoneLimit)) return false;
  if (!PossibleCounts(g.gameBoard, g.moveNumber, g.firstSide)) return false;
  for (int i = 1; i <= 6; ++i)
    if (!ReadInt16(f, g.reservedTable[i])) return false;
  if (!ReadInt16In(f, 0, 10, g.historySlot)) return false;
  for (int slot = 1; slot <= 10; ++slot) {
    Board& h = g.positionHistory[slot];
    if (!ReadBoard(f, n, h) || !SoundBoard(h, n, g.stoneLimit)) return false;
  }
  for (int s = 1; s <= 2; ++s) {
    PlacementQueue& q = g.placementQueue[s];
    for (int j = 0; j <= kMaxStoneLimit; ++j)
      for (int k = 0; k < 3; ++k)
        if (!ReadInt16(f, q.e[j][k])) return false;
    if (!SoundQueue(q, g.gameBoard, s, n)) return false;
  }
  if (!ReadFlag(f, g.drawPending)) return false;
  if (!ReadInt16In(f, g.drawPending ? 1 : 0, 2, g.drawSide)) return false;
  if (!ReadInt16(f, g.drawRound)) return false;
  int16_t most = g.drawPending ? g.stoneLimit : static_cast<int16_t>(kMaxStoneLimit);
  for (int s = 1; s <= 2; ++s)
    if (!ReadInt16In(f, 0, most, g.stonesAtRefusal[s])) return false;
  return true;
}

void Adopt(const SavedGameRecord& g) {
  CopyTurnFields(ctx, g);
  ctx.gameTime = g.gameTime;
  ctx.sideTime[1] = g.sideTime[1];
  ctx.sideTime[2] = g.sideTime[2];
  ctx.firstSide = g.firstSide;
  ctx.lineLength = g.lineLength;
  ctx.stoneLimit = g.stoneLimit;
  ctx.boardRows = g.boardRows;
  ctx.boardCols = g.boardCols;
  for (int i = 1; i <= 6; ++i) ctx.reservedTable[i] = g.reservedTable[i];
  ctx.resumedGame = true;
}

void WriteBoard(TextFile& f, const Board& b, int n) {
  for (int r = 0; r <= n; ++r)
    for (int c = 0; c <= n; ++c) RunInteger(f, b.cell[r][c]);
}

}  // namespace

bool ReadSavedGame(TextFile& f) {
  SavedGameRecord g;
  // Whole means the last line ends the file: a file cut short or with more after it is not
  // the one the game wrote.
  if (!ReadRecord(f, g) || !EndsAfterLastLine(f)) return false;
  Adopt(g);
  return true;
}

void LoadSavedGame() {
  TextFile f;
  if (!OpenStateFile(f, kSavedGameFile, ctx.savedGameHold)) return;
  ReadSavedGame(f);  // a file that fails to read part-way is never whole
  EndStateRead(f, kSavedGameFile, ctx.savedGameHold);
}

void MendSidesAndCounters() {
  MendSides(ctx.sideToMove, ctx.firstSide);
  MendCounters(ctx.moveNumber, ctx.roundNumber);
}

void SaveGame() {
  const GameContext& g = ctx;
  int n = g.boardRows;
  if (n < 3 || n > kMaxN) return;  // no board has been set up: there is no game to store
  TextFile f;
  if (!BeginStateWrite(f, kSavedGameFile, g.savedGameHold)) return;
  ZoneInteger(f, g.gameTime);
  ZoneInteger(f, g.sideTime[1]);
  ZoneInteger(f, g.sideTime[2]);
  EndLine(f);
  ZoneInteger(f, g.sideToMove);
  ZoneInteger(f, g.firstSide);
  EndLine(f);
  ZoneInteger(f, g.moveNumber);
  ZoneInteger(f, g.roundNumber);
  ZoneInteger(f, g.lineLength);
  ZoneInteger(f, g.stoneLimit);
  EndLine(f);
  ZoneInteger(f, g.boardRows);
  ZoneInteger(f, g.boardCols);
  EndLine(f);
  for (int r = 0; r <= n; ++r) {
    for (int c = 0; c <= n; ++c) RunInteger(f, g.gameBoard.cell[r][c]);
    EndLine(f);
  }
  for (int i = 1; i <= 6; ++i) RunInteger(f, g.reservedTable[i]);
  EndLine(f);
  ZoneInteger(f, g.historySlot);
  EndLine(f);
  for (int slot = 1; slot <= 10; ++slot) {
    WriteBoard(f, g.positionHistory[slot], n);
    EndLine(f);
  }
  for (int s = 1; s <= 2; ++s) {
    const PlacementQueue& q = g.placementQueue[s];
    for (int j = 0; j <= kMaxStoneLimit; ++j)
      for (int k = 0; k < 3; ++k) RunInteger(f, q.e[j][k]);
    EndLine(f);
  }
  ZoneFlag(f, g.drawPending);
  ZoneInteger(f, g.drawSide);
  ZoneInteger(f, g.drawRound);
  ZoneInteger(f, g.stonesAtRefusal[1]);
  ZoneInteger(f, g.stonesAtRefusal[2]);
  EndLine(f);
  EndStateWrite(f, kSavedGameFile);
}

void DeleteSavedGame() {
  DeleteStateFile(kSavedGameFile, ctx.savedGameHold);
}

}  // namespace zanthe
