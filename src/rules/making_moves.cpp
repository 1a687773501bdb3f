// Making a move in the real game: the placement under the oldest-piece rule, on the board and in
// the mover's placement queue. What is shown and heard meanwhile is in interface/move_report.cpp.
#include "rules/making_moves.h"

#include <initializer_list>

#include "game/game_context.h"
#include "rules/board.h"

namespace zanthe {

namespace {

int PiecesOf(const Board& board, int side) {
  int n = 0;
  for (int r = 1; r <= ctx.boardRows; ++r)
    for (int c = 1; c <= ctx.boardCols; ++c) n += OwnedBy(side, board.cell[r][c]) ? 1 : 0;
  return n;
}

}  // namespace

void RecordPlacement(int side, int row, int col) {
  PlacementQueue& q = ctx.placementQueue[side];
  int n = q.count + 1;
  if (n > ctx.pieceLimit) {
    for (int j = 2; j <= ctx.pieceLimit; ++j) {
      q.entry[j - 1] = q.entry[j];
    }
    n = ctx.pieceLimit;
  }
  if (n < 1 || n > kMaxPieceLimit) return;  // a limit outside 1..17 never reaches here
  q.count = static_cast<int16_t>(n);
  q.entry[n] = Square{static_cast<int16_t>(row), static_cast<int16_t>(col)};
}

void MakeMove(Board& board, int side, const Move& move) {
  // The oldest of the side's last pieceLimit placements comes off once it has that many pieces.
  const PlacementQueue& q = ctx.placementQueue[side];
  const int limit = ctx.pieceLimit;
  if (PiecesOf(board, side) >= limit && q.count >= limit) {
    const Square& oldest = q.entry[q.count - limit + 1];
    if (OnBoard(oldest.row, oldest.col) && OwnedBy(side, board.cell[oldest.row][oldest.col]))
      board.cell[oldest.row][oldest.col] = kEmptyCode;
  }
  board.cell[move.row][move.col] = static_cast<int16_t>(side == kWhite ? -kPieceCode : kPieceCode);
  for (const int s : {kWhite, kBlack}) board.cell[0][s] = static_cast<int16_t>(PiecesOf(board, s));
  RecordPlacement(side, move.row, move.col);
}

}  // namespace zanthe
