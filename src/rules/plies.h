// The computer player's working copies of the position, plies 0..11, and the operations that
// change them. Nothing outside the rules depends on how a ply is stored: a ply is a bit mask
// per side plus each side's pieces in the order placed.
#pragma once

#include <cstdint>

#include "game/ply_store.h"
#include "rules/board.h"

namespace zanthe {

// Square (r, c), 1 <= r, c <= 6, is bit r * 7 + c. Column 0 and every column beyond N stay
// empty, so that shifting a mask by 1, 6, 7 or 8 never carries a run from one line into another.
inline constexpr int kBitStride = kGridSize;
inline constexpr int SquareBit(int r, int c) {
  return r * kBitStride + c;
}

// The squares of an n x n board.
inline constexpr uint64_t BoardMask(int n) {
  uint64_t m = 0;
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) m |= uint64_t{1} << SquareBit(r, c);
  return m;
}
inline constexpr uint64_t kBoardMasks[kMaxN + 1] = {
    0, BoardMask(1), BoardMask(2), BoardMask(3), BoardMask(4), BoardMask(5), BoardMask(6)};

// The longest run of set squares in a row, a column, a diagonal or an anti-diagonal, counted up
// to `limit`: each step keeps the squares whose neighbour in that direction is also set, so the
// number of steps with a square left in any direction is the longest run. The number of steps
// is the same on every call, which keeps the loop free of mispredicted branches.
inline int LongestRun(uint64_t m, int limit = kMaxN) {
  uint64_t a = m, b = m, c = m, d = m;
  int length = 0;
  for (int step = 0; step < limit; ++step) {
    length += (a | b | c | d) != 0;
    a &= a >> 1;                 // along a row
    b &= b >> kBitStride;        // along a column
    c &= c >> (kBitStride + 1);  // along a diagonal
    d &= d >> (kBitStride - 1);  // along an anti-diagonal
  }
  return length;
}

// Row and column of each bit number.
inline constexpr struct BitSquares {
  int8_t row[64] = {};
  int8_t col[64] = {};
  constexpr BitSquares() {
    for (int bit = 0; bit < 64; ++bit) {
      row[bit] = static_cast<int8_t>(bit / kBitStride);
      col[bit] = static_cast<int8_t>(bit % kBitStride);
    }
  }
} kBitSquares;

// A side's line score from the length of its longest run and its mobility: the win value for a
// complete line, otherwise the mobility plus the table value of the run.
inline int LineScoreOfRun(int run, int mobility, int lineLength) {
  return run >= lineLength ? kWinScore : mobility + LineScores[run];
}

// The squares of an n x n board grid that hold the side's pieces, as a mask.
uint64_t SidePieces(const Board& board, int side, int n);

// Operations on the plies (the board argument of the game-level ones is gameBoard).
void PlacePiece(int ply, int side, int row, int col);
void CopyPly(int ply);
void CountPieces(int ply);
// Ply 0 (and 1) is the game position with `side` to move.
void LoadGameIntoPlies(const Board& board, int side);
// The same on a ply: the square on the board and empty there (any side may place on it).
bool CanPlace(int ply, int side, int row, int col);
void GenerateMoves(int side, int ply);
// The side's line score on the ply with the given mobility term.
int LineScore(int ply, int side, int mobility);
// The ply as a board grid (rows and columns 0..N, the counters in row 0).
void PlyToBoard(int ply, Board& out);

// The placement on a ply's position, with the oldest-piece rule; shared by PlacePiece and the
// search. The caller has checked that the square is empty.
inline int BitRow(int bit) {
  return kBitSquares.row[bit];
}
inline int BitCol(int bit) {
  return kBitSquares.col[bit];
}
// The placement on square `bit`, as a move list holds it.
inline Move PlacementOnBit(int bit) {
  return Placement(BitRow(bit), BitCol(bit));
}

// The piece `side`'s next placement takes off the ply, as a one-square mask: its oldest, once it
// has `pieceLimit` on the board; 0 where none comes off.
[[gnu::always_inline]] inline uint64_t TakenOffByPlacing(const PlyPosition& pos, int side,
                                                         int pieceLimit) {
  const PieceRing& ring = pos.ring[side];
  if (pos.count[side] < pieceLimit || ring.length < pieceLimit) return 0;
  // The oldest entry of a side's queue is always one of its own pieces.
  const int oldest = ring.square[ring.head];
  return oldest != 0 ? uint64_t{1} << oldest : 0;
}

// Places `side`'s piece on square `bit` of the ply, taking off its oldest first once it has
// `pieceLimit` on the board, and enters it in the side's queue.
[[gnu::always_inline]] inline void PlaceOnPlyHere(PlyPosition& pos, int side, int bit,
                                                  int pieceLimit) {
  PieceRing& ring = pos.ring[side];
  if (const uint64_t off = TakenOffByPlacing(pos, side, pieceLimit); off != 0) {
    pos.pieces[side] &= ~off;
    --pos.count[side];
  }
  pos.pieces[side] |= uint64_t{1} << bit;
  ++pos.count[side];
  if (ring.length >= pieceLimit) {
    // The queue is full: the newest piece takes the oldest one's place.
    ring.square[ring.head] = static_cast<uint8_t>(bit);
    if (++ring.head >= pieceLimit) ring.head = 0;
  } else {
    int at = ring.head + ring.length;
    if (at >= pieceLimit) at -= pieceLimit;
    ring.square[at] = static_cast<uint8_t>(bit);
    ++ring.length;
  }
}

// The same where the compiler may call it.
inline void PlaceOnPly(PlyPosition& pos, int side, int bit, int pieceLimit) {
  PlaceOnPlyHere(pos, side, bit, pieceLimit);
}

}  // namespace zanthe
