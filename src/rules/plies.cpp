// The search plies: loading the game position, copying a ply from its parent, placing a piece
// under the oldest-piece rule.
#include "rules/plies.h"

#include <bit>

#include "game/game_context.h"
#include "rules/board.h"

namespace zanthe {

namespace {

PlyPosition& Ply(int ply) {
  return ctx.plies.ply[ply];
}

}  // namespace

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

void CopyPly(int ply) {
  Ply(ply) = Ply(ply - 1);
}

void CountPieces(int ply) {
  PlyPosition& pos = Ply(ply);
  const uint64_t board = kBoardMasks[ctx.boardRows];
  pos.count[1] = static_cast<int16_t>(std::popcount(pos.pieces[1] & board));
  pos.count[2] = static_cast<int16_t>(std::popcount(pos.pieces[2] & board));
}

void LoadGameIntoPlies(const Board& board, int side) {
  const int n = ctx.boardRows;
  PlyPosition& pos = Ply(0);
  pos = PlyPosition{};
  pos.pieces[kWhite] = SidePieces(board, kWhite, n);
  pos.pieces[kBlack] = SidePieces(board, kBlack, n);

  auto t = static_cast<int16_t>(side);
  ctx.plies.plySide[0] = t;
  for (int p = 1; p < kPlies; ++p) {
    ctx.plies.plySide[p] = t;
    t = static_cast<int16_t>(Opponent(t));
  }

  CountPieces(0);

  // The newest pieceLimit placements of each side, oldest first.
  const int limit = ctx.pieceLimit;
  for (int s = 1; s <= 2; ++s) {
    const PlacementQueue& q = ctx.placementQueue[s];
    const int placed = q.count;
    const int length = placed < limit ? placed : limit;
    PieceRing& ring = pos.ring[s];
    ring.head = 0;
    ring.length = static_cast<uint8_t>(length);
    for (int i = 0; i < length; ++i) {
      const int entry = placed - length + 1 + i;
      const int r = q.entry[entry].row;
      const int c = q.entry[entry].col;
      ring.square[i] = static_cast<uint8_t>(OnBoard(r, c) ? SquareBit(r, c) : 0);
    }
  }

  CopyPly(1);
}

void PlyToBoard(int ply, Board& out) {
  const PlyPosition& pos = Ply(ply);
  out = Board{};
  const int n = ctx.boardRows;
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= n; ++c) {
      const uint64_t bit = uint64_t{1} << SquareBit(r, c);
      if (pos.pieces[1] & bit) out.cell[r][c] = -kPieceCode;
      if (pos.pieces[2] & bit) out.cell[r][c] = kPieceCode;
    }
  }
  out.cell[0][1] = pos.count[1];
  out.cell[0][2] = pos.count[2];
}

void PlyQueueSlots(int ply, int side, int16_t slot[kMaxPieceLimit + 1][2]) {
  const PieceRing& ring = Ply(ply).ring[side];
  const int limit = ctx.pieceLimit;
  for (int i = 0; i <= kMaxPieceLimit; ++i) slot[i][0] = slot[i][1] = 0;
  for (int i = 1; i <= ring.length; ++i) {
    int at = ring.head + ring.length - i;
    if (at >= limit) at -= limit;
    const int bit = ring.square[at];
    if (bit == 0) continue;
    slot[i][0] = static_cast<int16_t>(BitRow(bit));
    slot[i][1] = static_cast<int16_t>(BitCol(bit));
  }
}

}  // namespace zanthe
