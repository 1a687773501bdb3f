// Game positions without the screen, for the engine tool, the benchmarks and the tests.
#include "computer/position_setup.h"

#include "game/game_context.h"
#include "rules/board.h"
#include "rules/lines.h"
#include "rules/making_moves.h"

namespace zanthe {

namespace {

// Move text is turned into play on the shared ctx: StartEmptyGame resets the position, then
// PlayMoveList parses each pair, checks the square and hands it to PlaceOnGameBoard, which moves
// and flips ctx.sideToMove. HasCompleteLine is asked after every placement. PlayMoveList doesn't
// reset ctx itself, so StartEmptyGame must run first.
constexpr int kDecimalBase = 10;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A board coordinate, 0 to 99, in digits.
void AddNumber(SetupError& text, int n) {
  // The tens digit is left out below 10: 7 gives "7", 12 gives "1" then "2".
  if (n >= kDecimalBase) text.AddChar(static_cast<uint8_t>('0' + n / kDecimalBase));
  text.AddChar(static_cast<uint8_t>('0' + n % kDecimalBase));
}

// A number of one or two digits at text[at]; advances at.
bool ReadNumber(std::string_view text, size_t& at, int& value) {
  const size_t start = at;
  value = 0;
  while (at < text.size() && IsDigit(text[at]) && at - start < 2) {
    value = value * kDecimalBase + (text[at] - '0');
    ++at;
  }
  // A third digit fails the read instead of being split off: "123" stops after 12 with '3' next.
  return at > start && (at == text.size() || !IsDigit(text[at]));
}

void Describe(SetupError& error, std::string_view what, int row, int col, std::string_view after) {
  error.Clear();
  error.Add(what);
  AddNumber(error, row);
  error.Add(",");
  AddNumber(error, col);
  error.Add(after);
}

}  // namespace

void StartEmptyGame(int size, int pieceLimit) {
  ctx.boardRows = static_cast<int16_t>(size);
  ctx.boardCols = static_cast<int16_t>(size);
  // A line must span the whole board, so its length follows the size.
  ctx.lineLength = static_cast<int16_t>(size);
  ctx.pieceLimit = static_cast<int16_t>(pieceLimit);
  ctx.gameBoard = Board{};
  for (PlacementQueue& q : ctx.placementQueue) q = PlacementQueue{};
  for (Board& b : ctx.positionHistory) b = Board{};
  ctx.historySlot = 0;
  ctx.sideToMove = kWhite;
  ctx.firstSide = kWhite;
  ctx.lines.mobility[kWhite] = ctx.lines.mobility[kBlack] = 0;
}

void PlaceOnGameBoard(int row, int col) {
  const int side = ctx.sideToMove;
  MakeMove(ctx.gameBoard, side, Placement(row, col));
  ctx.sideToMove = static_cast<int16_t>(Opponent(side));
}

bool HasCompleteLine(int side) {
  return HoldsLine(ctx.gameBoard, side, ctx.boardRows, ctx.lineLength);
}

// Moves before a rejected one stay on the board, so after false the position is partly played.
bool PlayMoveList(std::string_view moves, SetupError& error) {
  size_t at = 0;
  bool over = false;
  while (true) {
    while (at < moves.size() && (moves[at] == ' ' || moves[at] == '\t')) ++at;
    if (at == moves.size()) break;
    const size_t start = at;
    int row = 0;
    int col = 0;
    // The bounds test must come before moves[at++], which also steps over the comma.
    const bool ok = ReadNumber(moves, at, row) && at < moves.size() && moves[at++] == ',' &&
                    ReadNumber(moves, at, col) &&
                    (at == moves.size() || moves[at] == ' ' || moves[at] == '\t');
    if (!ok) {
      size_t end = start;
      while (end < moves.size() && moves[end] != ' ' && moves[end] != '\t') ++end;
      error.Clear();
      // At most this much of a malformed move is quoted.
      constexpr size_t kQuoted = 40;
      // The fixed text takes 16 and 40 characters, so 40 quoted ones bring the message to 96,
      // kSetupErrorSize.
      error.Add("malformed move \"")
          .Add(moves.substr(start, end - start < kQuoted ? end - start : kQuoted));
      error.Add("\" in the move list (expected row,column)");
      return false;
    }
    if (over) {
      Describe(error, "move ", row, col, " comes after a completed line");
      return false;
    }
    // This must precede the occupancy test, which indexes cell with numbers that can reach 99.
    if (!OnBoard(row, col)) {
      Describe(error, "square ", row, col, " is off the board");
      return false;
    }
    if (ctx.gameBoard.cell[row][col] != kEmptyCode) {
      Describe(error, "square ", row, col, " is already occupied");
      return false;
    }
    PlaceOnGameBoard(row, col);
    over = HasCompleteLine(kWhite) || HasCompleteLine(kBlack);
  }
  // Only a line made by the very last move gets here; an earlier one is reported at the move after
  // it.
  if (over) {
    error.Clear();
    error.Add("the last move completes a line: the game is over and there is no move to decide");
    return false;
  }
  // An empty or blank list also succeeds, with nothing placed.
  return true;
}

}  // namespace zanthe
