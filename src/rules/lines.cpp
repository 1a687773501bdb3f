// Lines, wins and draws in the real game: the line scores of every turn start, the ring of recent
// positions and the countdown that follows a refused draw offer. What shows them is in
// interface/board_panels.cpp.
#include "rules/lines.h"

#include <initializer_list>

#include "game/game_context.h"
#include "rules/plies.h"

namespace zanthe {

namespace {

int Rows() {
  return ctx.boardRows;
}

// Row 0 is compared as well, so the piece counts kept there must match too.
bool SameUsedArea(const Board& a, const Board& b) {
  for (int r = 0; r <= Rows(); ++r)
    for (int c = 0; c <= ctx.boardCols; ++c)
      if (a.cell[r][c] != b.cell[r][c]) return false;
  return true;
}

}  // namespace

// GenerateMoves and LineScore read the plies, not the board, so the load comes first. Both sides
// share move list 1; taking the mover last leaves its moves there.
void UpdateLineScores(const Board& board, int mover) {
  LoadGameIntoPlies(board, mover);
  for (int side : {static_cast<int>(Opponent(mover)), mover}) {
    GenerateMoves(side, 1);
    ctx.lines.mobility[side] = static_cast<int16_t>(ctx.plies.moveLists[1].Count());
  }
  for (int side = kWhite; side <= kBlack; ++side)
    ctx.lines.score[side] = static_cast<int16_t>(LineScore(1, side, ctx.lines.mobility[side]));
}

// Mobility is passed as 0 because only the win value matters here.
bool HoldsLine(const Board& board, int side, int n, int lineLength) {
  return LineScoreOfRun(LongestRun(SidePieces(board, side, n)), 0, lineLength) == kWinScore;
}

void RecordPosition(const Board& board) {
  // Slots run from 1 to kHistorySlots, then wrap to 1 over the oldest position; 0 means nothing is
  // recorded yet.
  ctx.historySlot =
      static_cast<int16_t>(ctx.historySlot >= kHistorySlots ? 1 : ctx.historySlot + 1);
  Board& slot = ctx.positionHistory[ctx.historySlot];
  for (int r = 0; r <= Rows(); ++r)
    for (int c = 0; c <= ctx.boardCols; ++c) slot.cell[r][c] = board.cell[r][c];
}

bool IsRepetition(int n, int k) {
  if (n < 2 || n > kHistorySlots || ctx.historySlot <= 0 || ctx.historySlot > kHistorySlots)
    return false;
  const Board& current = ctx.positionHistory[ctx.historySlot];
  int j = ctx.historySlot;
  int count = 0;
  // Walks backwards round the ring: from slot 2 with n = 4 it compares slots 1, kHistorySlots and
  // kHistorySlots - 1. As n is at most kHistorySlots, the current slot never meets itself.
  for (int i = 0; i < n - 1; ++i) {
    j = j - 1;
    if (j == 0) j = kHistorySlots;
    if (SameUsedArea(ctx.positionHistory[j], current)) {
      ++count;
      if (count >= k) return true;
    }
  }
  return false;
}

bool CountdownDrawsNow() {
  if (!ctx.drawPending) return false;
  // The move's position must be recorded before this call, since IsRepetition starts from the
  // latest slot. One earlier occurrence is enough.
  return IsRepetition(kHistorySlots, 1) ||
         (ctx.drawSide == ctx.sideToMove && ctx.roundNumber >= ctx.drawRound);
}

void RefuseDraw(int refuser) {
  ctx.drawPending = true;
  ctx.drawSide = static_cast<int16_t>(refuser);
  // A refusal in round 7 sets round 17. Testing before the addition holds the deadline at
  // kCounterMax.
  ctx.drawRound = static_cast<int16_t>(ctx.roundNumber > kCounterMax - kDrawCountdownRounds
                                           ? kCounterMax
                                           : ctx.roundNumber + kDrawCountdownRounds);
  ctx.piecesAtRefusal[kWhite] = ctx.gameBoard.cell[0][kWhite];
  ctx.piecesAtRefusal[kBlack] = ctx.gameBoard.cell[0][kBlack];
}

}  // namespace zanthe
