// Making a move in the real game: the placement under the oldest-piece rule, on the board and in
// the mover's placement queue. What is shown and heard meanwhile is in interface/move_report.cpp.
#include "rules/making_moves.h"

#include "game/game_context.h"
#include "rules/plies.h"

namespace zanthe {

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

void MakeMove(Board& board, int side, int row, int col) {
  LoadGameIntoPlies(board, side);
  PlacePiece(1, side, row, col);
  Board placed;
  PlyToBoard(1, placed);
  for (int r = 0; r <= ctx.boardRows; ++r)
    for (int c = 0; c <= ctx.boardCols; ++c) board.cell[r][c] = placed.cell[r][c];
  RecordPlacement(side, row, col);
}

}  // namespace zanthe
