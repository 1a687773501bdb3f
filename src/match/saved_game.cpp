// VORLIN.TMP, the game that was in progress when the program last left. It is read into a
// scratch record and taken over only when the whole file was read and the record describes a
// sound game that can have been played, so that a damaged file never leaves half a game behind.
#include "game/game_context.h"
#include "match/clocks.h"
#include "match/file_items.h"
#include "match/possible_game.h"
#include "match/state_file_access.h"
#include "match/state_files.h"
#include "rules/board.h"

namespace zanthe {

namespace {

// The turn and the game's set-up, as the file holds them.
struct SavedGameRecord : TurnState, GameSetUp {};

bool ReadTime(TextFile& f, double& t) {
  if (!ReadSeconds(f, kClockLimit, t)) return false;
  if (t < 0) t = 0;
  return true;
}

void MendSides(int16_t& sideToMove, int16_t& firstSide) {
  if (sideToMove != kWhite && sideToMove != kBlack) sideToMove = kWhite;
  if (firstSide != kWhite && firstSide != kBlack) firstSide = kWhite;
}

void MendCounters(int16_t& moveNumber, int16_t& roundNumber) {
  if (moveNumber < 1) moveNumber = 1;
  if (roundNumber < 1) roundNumber = 1;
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
  for (int s = kWhite; s <= kBlack; ++s)
    if (b.cell[0][s] != count[s] || count[s] > limit) return false;
  return true;
}

// The queue names exactly the side's pieces on the board, each once.
bool SoundQueue(const PlacementQueue& q, const Board& b, int side, int n) {
  const int count = q.count;
  if (count != b.cell[0][side]) return false;
  for (int j = 1; j <= kMaxPieceLimit; ++j) {
    const int r = q.entry[j].row;
    const int c = q.entry[j].col;
    if (r < 0 || r > n || c < 0 || c > n) return false;
    if (j > count) continue;
    if (r < 1 || c < 1 || !OwnedBy(side, b.cell[r][c])) return false;
    for (int k = 1; k < j; ++k)
      if (q.entry[k] == q.entry[j]) return false;
  }
  return true;
}

// Adopts a record that was read whole and found sound.
void Adopt(const SavedGameRecord& g) {
  static_cast<TurnState&>(ctx) = g;
  static_cast<GameSetUp&>(ctx) = g;
  ctx.match.resumedGame = true;
}

// ---- The file's layout, walked by the reader and the writer -------------------------------

using Record = SavedGameRecord;
enum class Form : uint8_t { kZone, kRun };
struct Range {
  int16_t low;
  int16_t high;
};

// One value of a line: a count of seconds, a 16-bit number (with the values allowed on reading,
// which may depend on what was read before it) or a flag.
struct Item {
  enum class Kind : uint8_t { kSeconds, kNumber, kFlag };
  Kind kind = Kind::kNumber;
  double& (*seconds)(Record&) = nullptr;
  int16_t& (*number)(Record&) = nullptr;
  bool& (*flag)(Record&) = nullptr;
  Range (*range)(const Record&) = nullptr;  // null: any 16-bit value
};

constexpr Item Seconds(double& (*field)(Record&)) {
  return Item{Item::Kind::kSeconds, field, nullptr, nullptr, nullptr};
}
constexpr Item Number(int16_t& (*field)(Record&), Range (*range)(const Record&) = nullptr) {
  return Item{Item::Kind::kNumber, nullptr, field, nullptr, range};
}
constexpr Item Flag(bool& (*field)(Record&)) {
  return Item{Item::Kind::kFlag, nullptr, nullptr, field, nullptr};
}
template <int I>
int16_t& Reserved(Record& g) {
  return g.reservedTable[I];
}

// A line of items, or lines holding boards or queues. `after` runs once the line is read: it
// mends what the game mends and returns false for a value that no rule can mend.
struct Line {
  enum class Kind : uint8_t { kItems, kBoard, kHistory, kQueues };
  Kind kind = Kind::kItems;
  Form form = Form::kZone;
  int count = 0;
  Item items[kMaxN];
  bool (*after)(Record&) = nullptr;
};

// The pieces a side had at a refusal: at most its piece limit while a countdown runs.
Range RefusalRange(const Record& g) {
  return Range{0, g.drawPending ? g.pieceLimit : static_cast<int16_t>(kMaxPieceLimit)};
}

bool AfterSides(Record& g) {
  MendSides(g.sideToMove, g.firstSide);
  return true;
}
bool AfterCounters(Record& g) {
  MendCounters(g.moveNumber, g.roundNumber);
  return true;
}
bool AfterSize(Record& g) {
  const int n = g.boardRows;
  return g.boardCols == n && g.lineLength == n && g.pieceLimit >= LowestPieceLimit(n) &&
         g.pieceLimit <= HighestPieceLimit(n);
}
bool AfterBoard(Record& g) {
  return SoundBoard(g.gameBoard, g.boardRows, g.pieceLimit);
}

// VORLIN.TMP, line by line. The game board takes a line per row, the history a line per
// board, the queues a line per side; the queue lines keep the table the file has always held:
// (count, 0, 0), then (0, row, column) for slots 1..17.
constexpr Line kLayout[] = {
    {.count = 3,
     .items = {Seconds([](Record& g) -> double& { return g.gameTime; }),
               Seconds([](Record& g) -> double& { return g.sideTime[kWhite]; }),
               Seconds([](Record& g) -> double& { return g.sideTime[kBlack]; })}},
    {.count = 2,
     .items = {Number([](Record& g) -> int16_t& { return g.sideToMove; }),
               Number([](Record& g) -> int16_t& { return g.firstSide; })},
     .after = AfterSides},
    {.count = 4,
     .items = {Number([](Record& g) -> int16_t& { return g.moveNumber; }),
               Number([](Record& g) -> int16_t& { return g.roundNumber; }),
               Number([](Record& g) -> int16_t& { return g.lineLength; }),
               Number([](Record& g) -> int16_t& { return g.pieceLimit; })},
     .after = AfterCounters},
    {.count = 2,
     .items = {Number([](Record& g) -> int16_t& { return g.boardRows; },
                      [](const Record&) {
                        return Range{kMinN, kMaxN};
                      }),
               Number([](Record& g) -> int16_t& { return g.boardCols; })},
     .after = AfterSize},
    {.kind = Line::Kind::kBoard, .form = Form::kRun, .items = {}, .after = AfterBoard},
    {.form = Form::kRun,
     .count = kMaxN,
     .items = {Number(Reserved<1>), Number(Reserved<2>), Number(Reserved<3>), Number(Reserved<4>),
               Number(Reserved<5>), Number(Reserved<6>)}},
    {.count = 1,
     .items = {Number([](Record& g) -> int16_t& { return g.historySlot; },
                      [](const Record&) {
                        return Range{0, kHistorySlots};
                      })}},
    {.kind = Line::Kind::kHistory, .form = Form::kRun, .items = {}},
    {.kind = Line::Kind::kQueues, .form = Form::kRun, .items = {}},
    {.count = 5,
     .items = {Flag([](Record& g) -> bool& { return g.drawPending; }),
               Number([](Record& g) -> int16_t& { return g.drawSide; },
                      [](const Record& g) {
                        return Range{g.drawPending ? kWhite : kNoSide, kBlack};
                      }),
               Number([](Record& g) -> int16_t& { return g.drawRound; }),
               Number([](Record& g) -> int16_t& { return g.piecesAtRefusal[kWhite]; },
                      RefusalRange),
               Number([](Record& g) -> int16_t& { return g.piecesAtRefusal[kBlack]; },
                      RefusalRange)}},
};

// The cells of a board the file holds: rows 0..n, columns 0..n; endRow after each row.
template <class Visit, class EndRow>
bool ForBoardCells(Board& b, int n, Visit visit, EndRow endRow) {
  for (int r = 0; r <= n; ++r) {
    for (int c = 0; c <= n; ++c)
      if (!visit(b.cell[r][c])) return false;
    endRow();
  }
  return true;
}

// The value of slot (j, k) of a queue line: the count, a row or a column, or null for a slot
// that always holds 0.
int16_t* QueueSlot(PlacementQueue& q, int j, int k) {
  if (j == 0) return k == 0 ? &q.count : nullptr;
  if (k == 1) return &q.entry[j].row;
  if (k == 2) return &q.entry[j].col;
  return nullptr;
}
constexpr int kQueueSlotParts = 3;

template <class Visit>
bool ForQueueSlots(PlacementQueue& q, Visit visit) {
  for (int j = 0; j <= kMaxPieceLimit; ++j)
    for (int k = 0; k < kQueueSlotParts; ++k)
      if (!visit(QueueSlot(q, j, k))) return false;
  return true;
}

// ---- Reading ------------------------------------------------------------------------------------

bool ReadItem(TextFile& f, const Item& item, Record& g) {
  switch (item.kind) {
    case Item::Kind::kSeconds:
      return ReadTime(f, item.seconds(g));
    case Item::Kind::kFlag:
      return ReadFlag(f, item.flag(g));
    case Item::Kind::kNumber:
      if (item.range == nullptr) return ReadInt16(f, item.number(g));
      const Range range = item.range(g);
      return ReadInt16In(f, range.low, range.high, item.number(g));
  }
  return false;
}

bool ReadLines(TextFile& f, const Line& line, Record& g) {
  const int n = g.boardRows;
  auto cell = [&f](int16_t& v) { return ReadInt16(f, v); };
  auto nothing = [] {};
  switch (line.kind) {
    case Line::Kind::kItems:
      for (int i = 0; i < line.count; ++i)
        if (!ReadItem(f, line.items[i], g)) return false;
      return true;
    case Line::Kind::kBoard:
      return ForBoardCells(g.gameBoard, n, cell, nothing);
    case Line::Kind::kHistory:
      for (int slot = 1; slot <= kHistorySlots; ++slot) {
        Board& h = g.positionHistory[slot];
        if (!ForBoardCells(h, n, cell, nothing) || !SoundBoard(h, n, g.pieceLimit)) return false;
      }
      return true;
    case Line::Kind::kQueues:
      for (int s = kWhite; s <= kBlack; ++s) {
        PlacementQueue& q = g.placementQueue[s];
        auto slot = [&f](int16_t* v) {
          int16_t value = 0;
          if (!ReadInt16(f, value)) return false;
          if (v == nullptr) return value == 0;
          *v = value;
          return true;
        };
        if (!ForQueueSlots(q, slot) || !SoundQueue(q, g.gameBoard, s, n)) return false;
      }
      return true;
  }
  return false;
}

// Every item in file order, with the mending rules of each line; false at the first error or
// at a value that no rule can mend.
bool ReadRecord(TextFile& f, SavedGameRecord& g) {
  for (const Line& line : kLayout) {
    if (!ReadLines(f, line, g)) return false;
    if (line.after != nullptr && !line.after(g)) return false;
  }
  return true;
}

// ---- Writing ------------------------------------------------------------------------------------

void WriteValue(TextFile& f, Form form, double value) {
  if (form == Form::kZone)
    ZoneInteger(f, value);
  else
    RunInteger(f, value);
}

void WriteLines(TextFile& f, const Line& line, Record& g) {
  const int n = g.boardRows;
  auto cell = [&f](int16_t& v) {
    RunInteger(f, v);
    return true;
  };
  auto endLine = [&f] { EndLine(f); };
  auto nothing = [] {};
  switch (line.kind) {
    case Line::Kind::kItems:
      for (int i = 0; i < line.count; ++i) {
        const Item& item = line.items[i];
        if (item.kind == Item::Kind::kSeconds) WriteValue(f, line.form, item.seconds(g));
        if (item.kind == Item::Kind::kNumber) WriteValue(f, line.form, item.number(g));
        if (item.kind == Item::Kind::kFlag) ZoneFlag(f, item.flag(g));
      }
      EndLine(f);
      return;
    case Line::Kind::kBoard:
      ForBoardCells(g.gameBoard, n, cell, endLine);
      return;
    case Line::Kind::kHistory:
      for (int slot = 1; slot <= kHistorySlots; ++slot) {
        ForBoardCells(g.positionHistory[slot], n, cell, nothing);
        EndLine(f);
      }
      return;
    case Line::Kind::kQueues:
      for (int s = kWhite; s <= kBlack; ++s) {
        ForQueueSlots(g.placementQueue[s], [&f](const int16_t* v) {
          RunInteger(f, v == nullptr ? 0 : *v);
          return true;
        });
        EndLine(f);
      }
      return;
  }
}

// The game as the file stores it.
SavedGameRecord RecordOfGame() {
  SavedGameRecord g;
  static_cast<TurnState&>(g) = ctx;
  static_cast<GameSetUp&>(g) = ctx;
  return g;
}

}  // namespace

bool ReadSavedGame(TextFile& f) {
  SavedGameRecord g;
  // Whole means the last line ends the file: a file cut short or with more after it is not
  // the one the game wrote.
  if (!ReadRecord(f, g) || !PossibleGame(g, g) || !EndsAfterLastLine(f)) return false;
  Adopt(g);
  return true;
}

void LoadSavedGame() {
  TextFile f;
  if (!OpenStateFile(f, kSavedGameFile, ctx.match.files.savedGameHold)) return;
  ReadSavedGame(f);  // a file that fails to read part-way is never whole
  EndStateRead(f, kSavedGameFile, ctx.match.files.savedGameHold);
}

void MendSidesAndCounters() {
  MendSides(ctx.sideToMove, ctx.firstSide);
  MendCounters(ctx.moveNumber, ctx.roundNumber);
}

void SaveGame() {
  if (ctx.boardRows < kMinN || ctx.boardRows > kMaxN) return;  // no board set up: no game to store
  TextFile f;
  if (!BeginStateWrite(f, kSavedGameFile, ctx.match.files.savedGameHold)) return;
  SavedGameRecord g = RecordOfGame();
  for (const Line& line : kLayout) WriteLines(f, line, g);
  EndStateWrite(f, kSavedGameFile);
}

void DeleteSavedGame() {
  DeleteStateFile(kSavedGameFile, ctx.match.files.savedGameHold);
}

}  // namespace zanthe
