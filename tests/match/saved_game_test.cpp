// VORLIN.TMP: its exact layout, a save-then-load round trip, and damaged or hostile files, which
// must leave the game exactly as it was (or mended where a rule says how).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "match/state_files.h"
#include "platform/text_file.h"
#include "rules/lines.h"
#include "support/game_fixture.h"

namespace zanthe {
namespace {

using testing::GameFixture;

// Text after the last CR LF comes back as one more element, so a file that lacks its final line
// end fails a check on the number of lines. "a\r\nb\r\n" gives two elements, and an empty line
// gives an empty string.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));  // no line end: a fault
  return lines;
}

// Splits at white space and forgets the line ends, so an item's index is its position in the whole
// file, counted from 0.
std::vector<std::string> Tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> t;
  for (std::string s; in >> s;) t.push_back(s);
  return t;
}

// Puts one item on each line, unlike the writer. The mend test loads files built this way and
// expects them to be adopted, so the loader must not depend on which items share a line, and a
// rejected Join file owes its rejection to its items.
std::string Join(const std::vector<std::string>& tokens) {
  std::string out;
  for (const std::string& t : tokens) out += t + "\r\n";
  return out;
}

// Item positions in the file of a 4 x 4 game.
constexpr int kSideToMove = 3, kFirstSide = 4, kMoveNumber = 5, kRoundNumber = 6;
// The three clock values come first as items 0 to 2, so the sides start at 3 and the counters at
// 5.
constexpr int kLineLength = 7, kPieceLimit = 8, kBoardRows = 9, kBoardCols = 10;
// Row 0 holds the piece counters, so kBoard + 1 is WHITE's and kBoard + 2 BLACK's. Square (3,3) is
// item 11 + 3 * 5 + 3 = 29. The 25 board items end at 35 and the six of the reserved table fill 36
// to 41.
constexpr int kBoard = 11;  // + row * 5 + col
// Ten history positions of 25 items run from 43 to 292, and the two queues take 54 items each.
// Entry n of a queue starts 3 * n items in: a 0, then the row, then the column. Entry 0 has the
// count in its first slot.
constexpr int kHistorySlot = 42, kHistory = 43, kQueue1 = 293, kQueue2 = 347;
// Item 403 is the deadline round. Item 404 is WHITE's piece count at the refusal and 405 BLACK's,
// the last item of the file.
constexpr int kDrawPending = 401, kDrawSide = 402, kPiecesAtRefusal = 404, kItems = 406;

class SavedGameTest : public GameFixture {
 protected:
  // A 4 x 4 game with five pieces each at most, in round 3, BLACK to move, after WHITE refused
  // the draw BLACK offered in this turn.
  void MidGame() {
    // Leaves WHITE with three pieces, BLACK with two and move 6 next. The refusal comes after it
    // because it records the round and the piece counts of that moment: deadline 3 + 10 = 13,
    // pieces 3 and 2.
    PlayFiveMoveOpening();
    RefuseDraw(1);
    // The three times differ, so a loader or writer that mixed up two clocks would show.
    ctx.gameTime = 95;
    ctx.sideTime[1] = 40;
    ctx.sideTime[2] = 55;
    ctx.match.clocksRunning = true;
  }

  // Saves ctx as it stands at the call and overwrites the previous file in the fixture's
  // directory, so a test can call it again after a load and compare the bytes.
  std::string SavedText() {
    SaveGame();
    return dir.Read("VORLIN.TMP");
  }
};

// Pins the text byte for byte. Zone form starts a number every 14 characters; run form puts one
// blank after each number. In both, the place before the digits holds a blank or the minus sign.
TEST_F(SavedGameTest, FourRowGameHasItsLinesInZoneAndRunForm) {
  MidGame();
  std::vector<std::string> lines = Lines(SavedText());
  // Four lines of times, sides, counters and board size, five board rows, the reserved table, the
  // history slot, ten positions, two queues and the draw: 4 + 5 + 1 + 1 + 10 + 2 + 1 = 24.
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0], " 95            40            55 ");
  EXPECT_EQ(lines[1], " 2             1 ");
  EXPECT_EQ(lines[2], " 6             3             4             5 ");
  EXPECT_EQ(lines[3], " 4             4 ");
  // Row 0 carries the piece counters in columns 1 and 2. In the rows below, -1 is a WHITE piece
  // and 1 a BLACK one.
  EXPECT_EQ(lines[4], " 0  3  2  0  0 ");
  EXPECT_EQ(lines[5], " 0 -1 -1  0  0 ");
  EXPECT_EQ(lines[6], " 0  0  1  0  0 ");
  EXPECT_EQ(lines[7], " 0  0  0  1  0 ");
  EXPECT_EQ(lines[8], " 0  0  0  0 -1 ");
  EXPECT_EQ(lines[9], " 1  0  0  0  0  0 ");
  EXPECT_EQ(lines[10], " 5 ");
  for (size_t i = 11; i < 21; ++i) EXPECT_EQ(Tokens(lines[i]).size(), 25u) << "history line " << i;
  // The fifth slot holds the position after the fifth move: the board as it stands.
  EXPECT_EQ(lines[15], lines[4] + lines[5] + lines[6] + lines[7] + lines[8]);
  // Five moves have filled slots 1 to 5, so slot 6 must still be all zeros.
  EXPECT_EQ(Tokens(lines[16]), std::vector<std::string>(25, "0"));
  // The line has a fixed length whatever the piece limit: the count's group of three and 17
  // squares of three make 54 numbers.
  ASSERT_EQ(Tokens(lines[21]).size(), 54u);
  ASSERT_EQ(Tokens(lines[22]).size(), 54u);
  // Twelve numbers of three characters: the count 3 with its two zeros, then WHITE's squares
  // (1,1), (1,2) and (4,4), each behind a 0.
  EXPECT_EQ(lines[21].substr(0, 36), " 3  0  0  0  1  1  0  1  2  0  4  4 ");
  EXPECT_EQ(lines[22].substr(0, 27), " 2  0  0  0  2  2  0  3  3 ");
  // A pending draw is stored as -1, not 1. After it come the refusing side, the deadline round 13
  // and the pieces of WHITE and BLACK at the refusal.
  EXPECT_EQ(lines[23], "-1             1             13            3             2 ");
}

TEST_F(SavedGameTest, RoundTripRestoresTheGameWithItsRefusedDraw) {
  MidGame();
  std::string first = SavedText();
  // The copy has to be taken before ctx is reset; from then on the file is the only source the
  // loaded values can come from.
  const GameContext saved = ctx;
  ctx = GameContext{};
  LoadSavedGame();
  ASSERT_TRUE(ctx.match.resumedGame);
  EXPECT_EQ(ctx.gameBoard, saved.gameBoard);
  for (int s = 1; s <= 2; ++s) EXPECT_EQ(ctx.placementQueue[s], saved.placementQueue[s]);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(ctx.positionHistory[i], saved.positionHistory[i]);
  EXPECT_EQ(ctx.historySlot, 5);
  EXPECT_EQ(ctx.sideToMove, 2);
  EXPECT_EQ(ctx.firstSide, 1);
  EXPECT_EQ(ctx.moveNumber, 6);
  EXPECT_EQ(ctx.roundNumber, 3);
  EXPECT_EQ(ctx.boardRows, 4);
  EXPECT_EQ(ctx.boardCols, 4);
  EXPECT_EQ(ctx.lineLength, 4);
  EXPECT_EQ(ctx.pieceLimit, 5);
  EXPECT_EQ(ctx.reservedTable[1], 1);
  EXPECT_TRUE(ctx.drawPending);
  EXPECT_EQ(ctx.drawSide, 1);
  EXPECT_EQ(ctx.drawRound, 13);
  EXPECT_EQ(ctx.piecesAtRefusal[1], 3);
  EXPECT_EQ(ctx.piecesAtRefusal[2], 2);
  EXPECT_EQ(ctx.gameTime, 95);
  EXPECT_EQ(ctx.sideTime[1], 40);
  EXPECT_EQ(ctx.sideTime[2], 55);
  // Saving the loaded game gives the same bytes again.
  EXPECT_EQ(SavedText(), first);
}

TEST_F(SavedGameTest, DeleteRemovesTheFileAndToleratesItsAbsence) {
  MidGame();
  SaveGame();
  ASSERT_TRUE(dir.Exists("VORLIN.TMP"));
  DeleteSavedGame();
  EXPECT_FALSE(dir.Exists("VORLIN.TMP"));
  // The second call finds no file and must return quietly, since a game may end without ever
  // having been stored.
  DeleteSavedGame();
  EXPECT_FALSE(dir.Exists("VORLIN.TMP"));
}

// Loading `text` over a fresh context must change nothing at all.
void ExpectRejected(const std::string& text, const std::string& what) {
  // The reset gives the comparison known starting values, and the fields checked below lie in
  // different parts of the file, so a loader that copied items over before it had checked them all
  // would be caught.
  ctx = GameContext{};
  const GameContext before = ctx;
  // LoadSavedGame takes no path, so the scratch directory must exist before the call and stay
  // alive through it.
  testing::TempDir scratch;
  scratch.Write("VORLIN.TMP", text);
  LoadSavedGame();
  EXPECT_FALSE(ctx.match.resumedGame) << what;
  EXPECT_EQ(ctx.boardRows, before.boardRows) << what;
  EXPECT_EQ(ctx.pieceLimit, before.pieceLimit) << what;
  EXPECT_EQ(ctx.sideToMove, before.sideToMove) << what;
  EXPECT_EQ(ctx.moveNumber, before.moveNumber) << what;
  EXPECT_EQ(ctx.gameTime, before.gameTime) << what;
  EXPECT_EQ(ctx.gameBoard, before.gameBoard) << what;
  EXPECT_EQ(ctx.placementQueue[1], before.placementQueue[1]) << what;
  EXPECT_EQ(ctx.drawPending, before.drawPending) << what;
}

TEST_F(SavedGameTest, MissingEmptyAndTruncatedFilesAreIgnoredWhole) {
  MidGame();
  std::vector<std::string> items = Tokens(SavedText());
  // The cuts below go by item number, so a change of the layout should stop the test here and not
  // shift them silently.
  ASSERT_EQ(items.size(), static_cast<size_t>(kItems));
  ExpectRejected("", "empty file");
  ExpectRejected("\r\n\r\n  \r\n", "blank lines");
  // Each cut ends cleanly after a whole item and its line end, from 1 item up to 405 of the 406,
  // so only a missing item can give the file away.
  for (int k = 1; k < kItems; ++k) {
    std::vector<std::string> cut(items.begin(), items.begin() + k);
    ExpectRejected(Join(cut), "truncated after item " + std::to_string(k));
  }
  ctx = GameContext{};
  // The fixture's directory still holds the good file from SavedText. A new empty directory makes
  // this the case of a missing file.
  testing::TempDir none;
  LoadSavedGame();
  EXPECT_FALSE(ctx.match.resumedGame);
}

// Each case changes one item of a sound file, so a rejection can be put down to that item alone.
TEST_F(SavedGameTest, ValuesNoRuleCanMendMakeTheFileCountAsAbsent) {
  MidGame();
  const std::vector<std::string> items = Tokens(SavedText());
  struct Case {
    const char* what;
    int item;
    const char* value;
  };
  // The values are chosen against MidGame. WHITE's second queue entry is (1,2): column 1 makes it
  // (1,1) again, a square named twice. Row 2 in the third entry, (4,4), names the empty (2,4).
  // Move number 5 means four moves made, two of them WHITE's, while three WHITE pieces stand on
  // the board.
  const Case cases[] = {
      {"not a number", kMoveNumber, "X"},
      {"two points", kBoard + 5 + 1, "1.2.3"},
      {"too big for 16 bits", kRoundNumber, "40000"},
      {"too small for 16 bits", kHistorySlot, "-32769"},
      {"huge", kFirstSide, "1E+300"},
      {"overflowing", kBoardRows, "1E999"},
      {"huge time", 0, "123456789012"},
      {"board of 7 rows", kBoardRows, "7"},
      {"board of 2 rows", kBoardRows, "2"},
      {"board not square", kBoardCols, "5"},
      {"line length not N", kLineLength, "3"},
      {"piece limit above the board's", kPieceLimit, "8"},
      {"piece limit below N", kPieceLimit, "3"},
      {"square code 2", kBoard + 3 * 5 + 3, "2"},
      {"square code -5", kBoard + 4 * 5 + 1, "-5"},
      {"piece counter off by one", kBoard + 1, "4"},
      {"something in column 0", kBoard + 2 * 5, "1"},
      {"history slot 11", kHistorySlot, "11"},
      {"history square code 3", kHistory + 1 * 5 + 1, "3"},
      {"queue count not the board's", kQueue1, "2"},
      {"queue names an empty square", kQueue1 + 3 * 3 + 1, "2"},
      {"queue names the other side's piece", kQueue2 + 1 * 3 + 1, "1"},
      {"queue row off the board", kQueue2 + 5 * 3 + 1, "9"},
      {"queue names a square twice", kQueue1 + 2 * 3 + 2, "1"},
      // The queue lines keep slots that always hold 0: beside the count, and before each square.
      {"queue count slot's neighbour not 0", kQueue1 + 1, "1"},
      {"queue entry's first slot not 0", kQueue2 + 4 * 3, "1"},
      {"draw flag 1", kDrawPending, "1"},
      {"draw side 3", kDrawSide, "3"},
      {"pieces at refusal above the limit", kPiecesAtRefusal, "40"},
      // What no game can hold: more pieces on the board than the side has made moves.
      {"move 0 mended to 1, yet pieces on the board", kMoveNumber, "0"},
      {"WHITE's third piece before its third move", kMoveNumber, "5"},
      {"BLACK began, so WHITE has made only two moves", kFirstSide, "2"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the faults from piling up.
    std::vector<std::string> bad = items;
    bad[static_cast<size_t>(c.item)] = c.value;
    ExpectRejected(Join(bad), c.what);
  }
}

TEST_F(SavedGameTest, ValuesWithARuleAreMendedOnTheWayIn) {
  // Mended to WHITE and 1, the values describe a game stored before its first move.
  NewGame(4, 5);
  // This base game has an empty board on purpose. Side and move number are mended to WHITE and 1,
  // and with MidGame's five pieces on the board the mended file would be rejected for holding more
  // pieces than moves.
  ctx.reservedTable[1] = kPieceCode;
  ctx.match.clocksRunning = true;
  // Has to be taken before MidGame replaces the game in ctx.
  const std::vector<std::string> first = Tokens(SavedText());
  MidGame();
  const std::vector<std::string> mid = Tokens(SavedText());
  struct Case {
    const char* what;
    // A reference to one of the two item lists above, which outlive the table; the loop copies the
    // list before it changes an item.
    const std::vector<std::string>& items;
    int item;
    const char* value;
    // A pointer to member lets one loop check a different counter or side for each case.
    int16_t GameContext::*field;
    int16_t expected;
  };
  // In the last case 2.6 must become 3. That is also the only round that fits move 6, so cutting
  // the fraction off would not give a game that can be adopted.
  const Case cases[] = {
      {"side to move 0 gives WHITE", first, kSideToMove, "0", &GameContext::sideToMove, 1},
      {"side to move 3 gives WHITE", first, kSideToMove, "3", &GameContext::sideToMove, 1},
      {"first side -2 gives WHITE", first, kFirstSide, "-2", &GameContext::firstSide, 1},
      {"move number 0 gives 1", first, kMoveNumber, "0", &GameContext::moveNumber, 1},
      {"round number -7 gives 1", first, kRoundNumber, "-7", &GameContext::roundNumber, 1},
      {"a fraction is rounded", mid, kRoundNumber, "2.6", &GameContext::roundNumber, 3},
  };
  for (const Case& c : cases) {
    std::vector<std::string> bad = c.items;
    bad[static_cast<size_t>(c.item)] = c.value;
    ctx = GameContext{};
    testing::TempDir scratch;
    scratch.Write("VORLIN.TMP", Join(bad));
    LoadSavedGame();
    EXPECT_TRUE(ctx.match.resumedGame) << c.what;
    EXPECT_EQ(ctx.*c.field, c.expected) << c.what;
  }
  std::vector<std::string> bad = mid;
  // Items 0 and 2 are the game clock and BLACK's clock. WHITE's 40 between them stays, which shows
  // that each negative time is set to 0 on its own.
  bad[0] = "-5";
  bad[2] = "-1";
  ctx = GameContext{};
  testing::TempDir scratch;
  scratch.Write("VORLIN.TMP", Join(bad));
  LoadSavedGame();
  ASSERT_TRUE(ctx.match.resumedGame);
  EXPECT_EQ(ctx.gameTime, 0);
  EXPECT_EQ(ctx.sideTime[1], 40);
  EXPECT_EQ(ctx.sideTime[2], 0);
}

// Saving and mending are separate steps: the file gets the zeros that stand in ctx, and only the
// later call turns them into WHITE and move 1.
TEST_F(SavedGameTest, SavingWritesSidesAndCountersAsTheyStandAndTheMendComesAfter) {
  MidGame();
  ctx.sideToMove = 0;
  ctx.moveNumber = 0;
  std::vector<std::string> lines = Lines(SavedText());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], " 0             1 ");
  EXPECT_EQ(lines[2].substr(0, 3), " 0 ");
  EXPECT_EQ(ctx.sideToMove, 0);  // the writer changes nothing
  MendSidesAndCounters();
  EXPECT_EQ(ctx.sideToMove, 1);
  EXPECT_EQ(ctx.moveNumber, 1);
}

// The longest lines the game ever writes (a full 6 x 6 board, queues of 17, the clocks at
// their limit) stay within the reader's line limit, and the file within its size limit.
TEST_F(SavedGameTest, TheLargestGameRoundTrips) {
  NewGame(6, 17);
  // Rows alternate BBWWBB and WWBBWW, so that no row, column or diagonal is one side's; one
  // square of each stays empty.
  std::vector<std::pair<int, int>> white, black;
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c) {
      // The formula gives (6,4) to BLACK and (6,6) to WHITE. Leaving both out brings each side
      // from 18 squares to 17, the piece limit of this game.
      if (r == 6 && (c == 4 || c == 6)) continue;
      ((c - 1) / 2 + r) % 2 == 0 ? white.push_back({r, c}) : black.push_back({r, c});
    }
  ASSERT_EQ(white.size(), 17u);
  Put(1, white);
  Put(2, black);
  // The 34 moves that put 34 pieces on the board. That is more than the ten history slots, so the
  // history lines are full as well.
  for (int m = 1; m <= 34; ++m) RecordPosition(ctx.gameBoard);
  // Counters must agree with the moves made or the loader rejects the game: 34 moves give turn 35,
  // which is WHITE's in round (35 + 1) / 2 = 18.
  ctx.moveNumber = 35;
  ctx.roundNumber = 18;
  ctx.reservedTable[1] = kPieceCode;
  ctx.gameTime = ctx.sideTime[1] = ctx.sideTime[2] = 9999999;
  ctx.match.clocksRunning = true;
  const std::string text = SavedText();
  for (const std::string& line : Lines(text)) EXPECT_LE(line.size(), 254u);
  EXPECT_LE(text.size(), static_cast<size_t>(kStateFileSizeLimit));
  ctx = GameContext{};
  LoadSavedGame();
  ASSERT_TRUE(ctx.match.resumedGame);
  EXPECT_EQ(ctx.gameBoard.cell[0][1], 17);
  EXPECT_EQ(ctx.placementQueue[2].count, 17);
  EXPECT_EQ(SavedText(), text);
}

TEST_F(SavedGameTest, OnlyAFileThatEndsRightAfterItsLastLineIsWhole) {
  MidGame();
  const std::string whole = SavedText();
  // The cuts and the NUL below are placed by counting from this ending, so it is checked first.
  ASSERT_EQ(whole.substr(whole.size() - 4), "2 \r\n");
  std::string lfOnly;
  for (char c : whole)
    if (c != '\r') lfOnly += c;
  std::string nulInNumber = whole;
  // Overwrites the blank right after the last number. The file keeps its length and its line end,
  // so only the NUL itself is wrong.
  nulInNumber[whole.rfind(" 2 ") + 2] = '\0';
  std::string longLine = whole;
  // Adds 300 blanks before the first line end. The items stay the same, so the file may be refused
  // for the length of that line only.
  longLine.insert(whole.find("\r\n"), 300, ' ');
  const struct {
    const char* what;
    std::string text;
    bool adopted;
  } cases[] = {
      {"as written", whole, true},
      {"LF line ends", lfOnly, true},
      {"cut inside the last number", whole.substr(0, whole.size() - 3), false},
      {"cut before the line end", whole.substr(0, whole.size() - 2), false},
      {"CR without its LF", whole.substr(0, whole.size() - 1), false},
      {"an empty line after it", whole + "\r\n", false},
      {"4 KB of garbage after it", whole + std::string(4096, 'x'), false},
      {"a NUL after it", whole + std::string(1, '\0'), false},
      {"a NUL inside a number", nulInNumber, false},
      {"a line longer than any the game writes", longLine, false},
  };
  for (const auto& c : cases) {
    ctx = GameContext{};
    testing::TempDir scratch;
    scratch.Write("VORLIN.TMP", c.text);
    LoadSavedGame();
    EXPECT_EQ(ctx.match.resumedGame, c.adopted) << c.what;
    if (c.adopted) {
      // The last item of the file, so its value shows that reading went right to the end.
      EXPECT_EQ(ctx.piecesAtRefusal[2], 2) << c.what;
    }
  }
}

// ---- Games that cannot have been played ----------------------------------------------------

class ImpossibleGameTest : public GameFixture {
 public:
  using Squares = std::vector<std::pair<int, int>>;

  // A 4 x 4 game with five pieces a side at most, stored at the top of turn `turn` with these
  // pieces (oldest first): the counters, the side to move and the position history as the move
  // loop leaves them after turn - 1 moves.
  void StoredAt(int turn, const Squares& white, const Squares& black) {
    // Sets up a new board first; the pieces, counters and history below are laid over it. A caller
    // that wants a fault changes ctx after this method returns.
    NewGame(4, 5);
    ctx.reservedTable[1] = kPieceCode;
    Put(1, white);
    Put(2, black);
    // The counters stop at 32767 while turns go on. Turn 40000 is stored as move 32767 in round
    // 20000; at turn 65540 the round has stopped too.
    ctx.moveNumber = static_cast<int16_t>(std::min(turn, 32767));
    ctx.roundNumber = static_cast<int16_t>(std::min((turn + 1) / 2, 32767));
    // Taken from the real turn and not from the stopped move number, so turn 40000 is BLACK's
    // although 32767 is odd.
    ctx.sideToMove = static_cast<int16_t>(turn % 2 == 1 ? 1 : 2);
    // Needs the pieces in place, as it records the board as it stands. The same final position
    // goes in for each earlier move: the loader has to accept that, but wants the latest slot to
    // equal the board. Turn 9 fills slots 1 to 8 and leaves 9 and 10 empty.
    for (int m = 1; m < turn; ++m) RecordPosition(ctx.gameBoard);
    ctx.match.clocksRunning = true;
  }
  // A refused draw: `refuser` said no in round `round`, when each side had these pieces.
  static void Refused(int refuser, int round, int whitePieces, int blackPieces) {
    // Writes the fields directly, so that a refusal can lie in an earlier round than the current
    // one, or in one that never came. The pieces must then be those of that earlier turn: a
    // refusal by WHITE in round 3 falls in turn 6, with 3 WHITE and 2 BLACK pieces.
    ctx.drawPending = true;
    ctx.drawSide = static_cast<int16_t>(refuser);
    ctx.drawRound = static_cast<int16_t>(round + 10);
    ctx.piecesAtRefusal[1] = static_cast<int16_t>(whitePieces);
    ctx.piecesAtRefusal[2] = static_cast<int16_t>(blackPieces);
  }
};

// Turn 9, WHITE to move, four pieces each: no line, or BLACK's row 3 made by its last move, or
// WHITE's row 1, or both.
const std::vector<std::pair<int, int>> kWhite4{{1, 1}, {1, 2}, {2, 3}, {4, 4}};
const std::vector<std::pair<int, int>> kBlack4{{3, 1}, {3, 2}, {3, 3}, {2, 4}};
const std::vector<std::pair<int, int>> kWhiteRow{{1, 1}, {1, 2}, {1, 3}, {1, 4}};
// Differs from the list without a line in its newest piece, (3,4), which completes row 3 as
// BLACK's fourth move at turn 8.
const std::vector<std::pair<int, int>> kBlackRow{{3, 1}, {3, 2}, {3, 3}, {3, 4}};
// Five pieces each, the limit: any turn from 11 on.
const std::vector<std::pair<int, int>> kWhite5{{1, 1}, {1, 2}, {2, 3}, {4, 4}, {4, 1}};
// No line for either side. Ten moves bring both to the limit, and the counts stay at five from
// then on, so the same lists serve turn 25 as well as turn 65540.
const std::vector<std::pair<int, int>> kBlack5{{3, 1}, {3, 2}, {3, 3}, {2, 4}, {1, 4}};

TEST_F(ImpossibleGameTest, OnlyAGameThatCanHaveBeenPlayedIsTakenOver) {
  const struct {
    const char* what;
    // The builders get the fixture as its base class, and C++ lets the derived test class call
    // StoredAt through such a reference only because it is public.
    std::function<void(ImpossibleGameTest&)> build;
    bool adopted;
  } cases[] = {
      // The side to move, the round and the pieces follow from the moves made.
      {"sound: turn 9", [](auto& t) { t.StoredAt(9, kWhite4, kBlack4); }, true},
      {"BLACK to move twice",
       [](auto& t) {
         // Turn 9 is odd and so WHITE's; BLACK made the eighth move.
         t.StoredAt(9, kWhite4, kBlack4);
         ctx.sideToMove = 2;
       },
       false},
      {"round 4 at turn 9",
       [](auto& t) {
         // Turn 9 belongs to round (9 + 1) / 2 = 5.
         t.StoredAt(9, kWhite4, kBlack4);
         ctx.roundNumber = 4;
       },
       false},
      {"BLACK moved first",
       [](auto& t) {
         // Eight moves give four to each side whoever began, so the piece counts cannot tell. With
         // BLACK first, though, turn 9 would be BLACK's and not WHITE's.
         t.StoredAt(9, kWhite4, kBlack4);
         ctx.firstSide = 2;
       },
       false},
      {"WHITE a piece short of its four moves",
       [](auto& t) {
         // The limit is five, so after four moves a side must have exactly four pieces on the
         // board.
         t.StoredAt(9, {{1, 1}, {1, 2}, {2, 3}}, kBlack4);
       },
       false},
      {"BLACK a piece more than its four moves",
       [](auto& t) {
         Squares black = kBlack4;
         black.push_back({4, 1});
         t.StoredAt(9, kWhite4, black);
       },
       false},
      {"the board's counter not its pieces",
       [](auto& t) {
         t.StoredAt(9, kWhite4, kBlack4);
         ctx.gameBoard.cell[0][1] = 3;
       },
       false},
      {"a queue naming an empty square",
       [](auto& t) {
         t.StoredAt(9, kWhite4, kBlack4);
         ctx.placementQueue[1].entry[2] = Square{2, 2};
       },
       false},
      {"a queue naming the other side's piece",
       [](auto& t) {
         t.StoredAt(9, kWhite4, kBlack4);
         ctx.placementQueue[2].entry[1] = Square{1, 1};
       },
       false},
      {"a queue shorter than the side's pieces",
       [](auto& t) {
         t.StoredAt(9, kWhite4, kBlack4);
         ctx.placementQueue[1].count = 3;
       },
       false},
      {"the history slot not the eighth move's",
       [](auto& t) {
         t.StoredAt(9, kWhite4, kBlack4);
         ctx.historySlot = 7;
       },
       false},
      {"the latest position not the board",
       [](auto& t) {
         t.StoredAt(9, kWhite4, kBlack4);
         // Takes WHITE's piece off (4,4) and lowers the counter to match. The stored position is
         // then sound in itself and only differs from the board.
         ctx.positionHistory[8].cell[4][4] = 0;
         ctx.positionHistory[8].cell[0][1] = 3;
       },
       false},
      {"a position in a slot no move has reached",
       [](auto& t) {
         t.StoredAt(9, kWhite4, kBlack4);
         ctx.positionHistory[9] = ctx.gameBoard;
       },
       false},
      // Lines: only the side that has just moved, right after its winning move.
      {"stored right after BLACK's winning move",
       [](auto& t) { t.StoredAt(9, kWhite4, kBlackRow); }, true},
      {"the side to move holds a line", [](auto& t) { t.StoredAt(9, kWhiteRow, kBlack4); }, false},
      {"both sides hold a line", [](auto& t) { t.StoredAt(9, kWhiteRow, kBlackRow); }, false},
      {"a draw refused in the turn after the winning move",
       [](auto& t) {
         // BLACK's line is already there when turn 9 starts, so the game is over before a draw
         // could be offered and refused in that turn.
         t.StoredAt(9, kWhite4, kBlackRow);
         RefuseDraw(2);
       },
       false},
      {"a draw refused before the winning move",
       [](auto& t) {
         t.StoredAt(9, kWhite4, kBlackRow);
         Refused(1, 4, 4, 3);  // BLACK offered at turn 8, before its fourth move
       },
       true},
      // The countdown of a refused draw.
      {"refused in this turn",
       [](auto& t) {
         t.StoredAt(9, kWhite4, kBlack4);
         RefuseDraw(2);
       },
       true},
      {"refused in a round not yet reached",
       [](auto& t) {
         t.StoredAt(9, kWhite4, kBlack4);
         Refused(2, 6, 4, 4);
       },
       false},
      {"pieces at refusal not that turn's",
       [](auto& t) {
         // A refusal by BLACK in round 5 belongs to turn 9, when both sides have made four moves;
         // WHITE cannot have had three pieces then.
         t.StoredAt(9, kWhite4, kBlack4);
         Refused(2, 5, 3, 4);
       },
       false},
      {"a deadline without a refusal",
       [](auto& t) {
         // The pending flag stays false, so the side and the deadline have nothing to belong to.
         t.StoredAt(9, kWhite4, kBlack4);
         ctx.drawSide = 1;
         ctx.drawRound = 12;
       },
       false},
      // The refusing side's last move came before its deadline round (refused in round r, the
      // deadline is round r + 10): turn 25 is WHITE's in round 13, turn 26 BLACK's.
      {"WHITE refused in round 3, WHITE to move in round 13",
       [](auto& t) {
         // The deadline is round 13 and WHITE last moved in round 12, at turn 23, so the countdown
         // still runs.
         t.StoredAt(25, kWhite5, kBlack5);
         Refused(1, 3, 3, 2);
       },
       true},
      {"WHITE refused in round 2, its move in round 12 ended the countdown",
       [](auto& t) {
         // The deadline is round 12, and WHITE has made its move of that round at turn 23.
         t.StoredAt(25, kWhite5, kBlack5);
         Refused(1, 2, 2, 1);
       },
       false},
      {"WHITE refused in round 4, BLACK to move in round 13",
       [](auto& t) {
         // WHITE has already moved in round 13, at turn 25, but the deadline is round 14.
         t.StoredAt(26, kWhite5, kBlack5);
         Refused(1, 4, 4, 3);
       },
       true},
      {"WHITE refused in round 3, its move in round 13 ended the countdown",
       [](auto& t) {
         t.StoredAt(26, kWhite5, kBlack5);
         Refused(1, 3, 3, 2);
       },
       false},
      {"BLACK refused in round 3, BLACK to move in round 13",
       [](auto& t) {
         // At turn 26 BLACK's latest move is turn 24, in round 12, one short of the deadline. A
         // refusal by WHITE in the same round is over by now, because WHITE moves first in round
         // 13.
         t.StoredAt(26, kWhite5, kBlack5);
         Refused(2, 3, 2, 2);
       },
       true},
      {"BLACK refused in round 2, its move in round 12 ended the countdown",
       [](auto& t) {
         t.StoredAt(26, kWhite5, kBlack5);
         Refused(2, 2, 1, 1);
       },
       false},
      // The counters stop at 32767.
      {"the move number stops at turn 32767", [](auto& t) { t.StoredAt(32767, kWhite5, kBlack5); },
       true},
      {"BLACK to move in round 20000", [](auto& t) { t.StoredAt(40000, kWhite5, kBlack5); }, true},
      {"the move number stopped before turn 32767",
       [](auto& t) {
         // Turn 32766 lies in round 16383, while a move number of 32767 needs round 16384 or
         // later.
         t.StoredAt(32766, kWhite5, kBlack5);
         ctx.moveNumber = 32767;
       },
       false},
      {"both counters stopped", [](auto& t) { t.StoredAt(65540, kWhite5, kBlack5); }, true},
      {"both counters stopped, WHITE short of its limit",
       [](auto& t) { t.StoredAt(65540, kWhite4, kBlack5); }, false},
  };
  for (const auto& c : cases) {
    c.build(*this);
    const GameContext stored = ctx;
    // Impossible games are written as they stand; telling them apart is left to the load.
    SaveGame();
    ctx = GameContext{};
    LoadSavedGame();
    EXPECT_EQ(ctx.match.resumedGame, c.adopted) << c.what;
    if (c.adopted) {
      EXPECT_EQ(ctx.gameBoard, stored.gameBoard) << c.what;
      EXPECT_EQ(ctx.moveNumber, stored.moveNumber) << c.what;
    } else {
      // A fresh context has 0 rows, so this shows that the rejected board size was not taken over.
      EXPECT_EQ(ctx.boardRows, 0) << c.what;
    }
  }
}

}  // namespace
}  // namespace zanthe
