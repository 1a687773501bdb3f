// Legal placements: any empty square of the board, listed row by row, column by column.
#include <bit>

#include "game/game_context.h"
#include "rules/board.h"
#include "rules/plies.h"

namespace zanthe {

bool CanPlace(const Board& board, int row, int col) {
  return OnBoard(row, col) && board.cell[row][col] == kEmptyCode;
}

bool CanPlace(int ply, int /*side*/, int row, int col) {
  if (!OnBoard(row, col)) return false;
  const PlyPosition& pos = ctx.plies.ply[ply];
  const uint64_t bit = uint64_t{1} << SquareBit(row, col);
  return ((pos.pieces[kWhite] | pos.pieces[kBlack]) & bit) == 0;
}

void GenerateMoves(int side, int ply) {
  MoveList& list = ctx.plies.moveLists[ply];
  list.count = 0;
  // A decided position has no moves for either side.
  if (LineScore(ply, side, 0) == kWinScore) return;
  if (LineScore(ply, Opponent(side), 0) == kWinScore) return;

  const PlyPosition& pos = ctx.plies.ply[ply];
  // Increasing bit numbers are the scan order: row 1 to N, and within a row column 1 to N.
  uint64_t empty = kBoardMasks[ctx.boardRows] & ~(pos.pieces[kWhite] | pos.pieces[kBlack]);
  int count = 0;
  while (empty != 0 && count < kMaxMoves) {
    const int bit = std::countr_zero(empty);
    empty &= empty - 1;
    list.m[++count] = PlacementOnBit(bit);
  }
  list.count = static_cast<int16_t>(count);
}

}  // namespace zanthe
