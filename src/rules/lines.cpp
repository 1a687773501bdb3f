// Lines, wins and draws in the real game: the line scores shown at every turn start, the ring of
// recent positions and the countdown that follows a refused draw offer.
#include "rules/lines.h"

#include "match/game_context.h"
#include "platform/platform.h"
#include "rules/board_display.h"
#include "rules/plies.h"

namespace zanthe {

namespace {

int Rows() {
  return ctx.boardRows;
}

bool SameUsedArea(const Board& a, const Board& b) {
  for (int r = 0; r <= Rows(); ++r)
    for (int c = 0; c <= ctx.boardCols; ++c)
      if (a.cell[r][c] != b.cell[r][c]) return false;
  return true;
}

}  // namespace

void UpdateLineScores(Board& board) {
  int remembered = ctx.sideToMove;
  for (int pass = 0; pass < 2; ++pass) {
    ctx.sideToMove = static_cast<int16_t>(3 - ctx.sideToMove);
    LoadGameIntoPlies(board);
    int side = ctx.plies.plySide[1];
    GenerateMoves(side, 1);
    ctx.mobility[side] = static_cast<int16_t>(ctx.plies.moveLists[1].Count());
  }
  ctx.sideToMove = static_cast<int16_t>(remembered);
  for (int side = 1; side <= 2; ++side)
    ctx.lineScore[side] = static_cast<int16_t>(LineScore(1, side));
  for (int side = 1; side <= 2; ++side) {
    int row = side == SideAtTop() ? SquareTop(1) : SquareTop(Rows()) + 2;
    MoveCursor(row, SquareLeft(1) - 7);
    SetSideColour(side, 0);
    WriteFormatted("######", {static_cast<double>(ctx.lineScore[side])});
  }
  SetColour(ctx.paletteWhite, ctx.bgColor);
}

void RecordPosition(const Board& board) {
  ctx.historySlot = static_cast<int16_t>(ctx.historySlot >= 10 ? 1 : ctx.historySlot + 1);
  Board& slot = ctx.positionHistory[ctx.historySlot];
  for (int r = 0; r <= Rows(); ++r)
    for (int c = 0; c <= ctx.boardCols; ++c) slot.cell[r][c] = board.cell[r][c];
}

bool IsRepetition(int n, int k) {
  if (n < 2 || n > 10 || ctx.historySlot <= 0 || ctx.historySlot > 10) return false;
  const Board& current = ctx.positionHistory[ctx.historySlot];
  int j = ctx.historySlot;
  int count = 0;
  for (int i = 0; i < n - 1; ++i) {
    j = j - 1;
    if (j == 0) j = 10;
    if (SameUsedArea(ctx.positionHistory[j], current)) {
      ++count;
      if (count >= k) return true;
    }
  }
  return false;
}

void ShowDrawCountdown() {
  int n = Rows();
  int y = SquareTop(n / 2 + 1);
  int x = SquareLeft(n + 1) + 1;
  if (ctx.drawPending) {
    SetSideColour(3 - ctx.drawSide, 0);
    MoveCursor(y, x);
    Write("DRAW IN");
    int left = ctx.drawRound - ctx.roundNumber;
    MoveCursor(y + 1, x);
    WriteFormatted("#####", {static_cast<double>(left < 0 ? 0 : left)});
    MoveCursor(y + 2, x);
    int side = ctx.drawSide >= 1 && ctx.drawSide <= 2 ? ctx.drawSide : 1;
    WriteFormatted(
        "  (##)", {static_cast<double>(ctx.stonesAtRefusal[side] - ctx.stonesAtRefusal[3 - side])});
    SetColour(ctx.paletteWhite, ctx.bgColor);
  } else {
    SetColour(ctx.paletteWhite, ctx.bgColor);
    for (int line = 0; line < 3; ++line) {
      MoveCursor(y + line, x);
      WriteBlanks(81 - x);
    }
  }
}

bool CountdownDrawsNow() {
  if (!ctx.drawPending) return false;
  return IsRepetition(10, 1) ||
         (ctx.drawSide == ctx.sideToMove && ctx.roundNumber >= ctx.drawRound);
}

void RefuseDraw(int refuser) {
  ctx.drawPending = true;
  ctx.drawSide = static_cast<int16_t>(refuser);
  ctx.drawRound = static_cast<int16_t>(ctx.roundNumber > 32757 ? 32767 : ctx.roundNumber + 10);
  ctx.stonesAtRefusal[1] = ctx.gameBoard.cell[0][1];
  ctx.stonesAtRefusal[2] = ctx.gameBoard.cell[0][2];
  ShowDrawCountdown();
}

}  // namespace zanthe
