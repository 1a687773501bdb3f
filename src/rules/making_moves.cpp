// Making a move in the real game: the placement under the oldest-piece rule, on the board and in
// the mover's placement queue. What is shown and heard meanwhile is in interface/move_report.cpp.
#include "rules/making_moves.h"

#include "game/game_context.h"
#include "rules/plies.h"

namespace zanthe {

void RecordPlacement(int side, int row, int col) {
  PlacementQueue& q = ctx.placementQueue[side];
  int n = q.e[0][0] + 1;
  if (n > ctx.stoneLimit) {
    for (int j = 2; j <= ctx.stoneLimit; ++j) {
      q.e[j - 1][1] = q.e[j][1];
      q.e[j - 1][2] = q.e[j][2];
    }
    n = ctx.stoneLimit;
  }
  if (n < 1 || n > kMaxStoneLimit) return;  // a limit outside 1..17 never reaches here
  q.e[0][0] = static_cast<int16_t>(n);
  q.e[n][1] = static_cast<int16_t>(row);
  q.e[n][2] = static_cast<int16_t>(col);
}

void MakeMove(Board& board, int side, int row, int col) {
  LoadGameIntoPlies(board, side);
  PlaceStone(1, side, row, col);
  Board placed;
  PlyToBoard(1, placed);
  for (int r = 0; r <= ctx.boardRows; ++r)
    for (int c = 0; c <= ctx.boardCols; ++c) board.cell[r][c] = placed.cell[r][c];
  RecordPlacement(side, row, col);
}

}  // namespace zanthe
