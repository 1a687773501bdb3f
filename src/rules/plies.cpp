// The search plies: loading the game position, copying a ply from its parent, placing a piece
// under the oldest-piece rule.
#include "rules/plies.h"

#include <bit>
#include <initializer_list>

#include "game/game_context.h"
#include "rules/board.h"

namespace zanthe {

namespace {

PlyPosition& Ply(int ply) {
  return ctx.plies.ply[ply];
}

}  // namespace

// Reads only rows and columns 1..n, so the counters kept in row 0 never turn into pieces; square
// (2, 3) sets bit 2 * 7 + 3 = 17.
uint64_t SidePieces(const Board& board, int side, int n) {
  uint64_t m = 0;
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c)
      if (OwnedBy(side, board.cell[r][c])) m |= uint64_t{1} << SquareBit(r, c);
  return m;
}

void PlacePiece(int ply, int side, int row, int col) {
  PlaceOnPly(Ply(ply), side, SquareBit(row, col), ctx.pieceLimit);
}

// Needs ply >= 1. The whole position is overwritten: masks, counts and both rings.
void CopyPly(int ply) {
  Ply(ply) = Ply(ply - 1);
}

void CountPieces(int ply) {
  PlyPosition& pos = Ply(ply);
  const uint64_t board = kBoardMasks[ctx.boardRows];
  for (const int s : {kWhite, kBlack})
    pos.count[s] = static_cast<int16_t>(std::popcount(pos.pieces[s] & board));
}

void LoadGameIntoPlies(const Board& board, int side) {
  const int n = ctx.boardRows;
  PlyPosition& pos = Ply(0);
  pos = PlyPosition{};
  pos.pieces[kWhite] = SidePieces(board, kWhite, n);
  pos.pieces[kBlack] = SidePieces(board, kBlack, n);

  auto t = static_cast<int16_t>(side);
  ctx.plies.plySide[0] = t;
  // Plies 0 and 1 get the same side because ply 1 starts as a copy of ply 0; from there the sides
  // alternate, so White to move gives W, W, B, W.
  for (int p = 1; p < kPlies; ++p) {
    ctx.plies.plySide[p] = t;
    t = static_cast<int16_t>(Opponent(t));
  }

  // Must follow the masks, which it counts; PlaceOnPly compares these counts with the piece limit.
  CountPieces(0);

  // The newest pieceLimit placements of each side, oldest first.
  const int limit = ctx.pieceLimit;
  for (int s = kWhite; s <= kBlack; ++s) {
    const PlacementQueue& q = ctx.placementQueue[s];
    const int placed = q.count;
    const int length = placed < limit ? placed : limit;
    PieceRing& ring = pos.ring[s];
    ring.head = 0;
    ring.length = static_cast<uint8_t>(length);
    for (int i = 0; i < length; ++i) {
      // Queue entries count from 1: with 7 placed and a limit of 3, i = 0..2 reads entries 5, 6
      // and 7.
      const int entry = placed - length + 1 + i;
      const int r = q.entry[entry].row;
      const int c = q.entry[entry].col;
      // 0 marks an unknown square, as the lowest real one, (1, 1), is bit 8; TakenOffByPlacing
      // then removes nothing.
      ring.square[i] = static_cast<uint8_t>(OnBoard(r, c) ? SquareBit(r, c) : 0);
    }
  }

  // Comes last so that ply 1 also receives the counts and rings.
  CopyPly(1);
}

void PlyToBoard(int ply, Board& out) {
  const PlyPosition& pos = Ply(ply);
  out = Board{};
  const int n = ctx.boardRows;
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= n; ++c) {
      const uint64_t bit = uint64_t{1} << SquareBit(r, c);
      if (pos.pieces[kWhite] & bit) out.cell[r][c] = -kPieceCode;
      if (pos.pieces[kBlack] & bit) out.cell[r][c] = kPieceCode;
    }
  }
  out.cell[0][kWhite] = pos.count[kWhite];
  out.cell[0][kBlack] = pos.count[kBlack];
}

}  // namespace zanthe
