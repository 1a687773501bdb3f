// The computer player's working copies of the position, plies 0..11, and the operations that
// change them. Nothing outside the rules depends on how a ply is stored: a ply is a bit mask
// per side plus each side's pieces in the order placed.
#pragma once

#include <cstdint>

#include "rules/board.h"

namespace zanthe {

// Square (r, c), 1 <= r, c <= 6, is bit r * 7 + c. Column 0 and every column beyond N stay
// empty, so that shifting a mask by 1, 6, 7 or 8 never carries a run from one line into another.
inline constexpr int SquareBit(int r, int c) { return r * 7 + c; }

// A side's pieces on the board, oldest first, kept as a ring so that a placement does not shift.
struct PieceRing {
  uint8_t square[kMaxStoneLimit] = {};  // bit numbers
  uint8_t head = 0;                     // index of the oldest piece
  uint8_t length = 0;
};

struct PlyPosition {
  uint64_t pieces[3] = {};  // [1] WHITE, [2] BLACK
  int16_t count[3] = {};    // the board's row-0 counters
  PieceRing ring[3];
};

struct PlyStore {
  PlyPosition ply[kPlies];
  int16_t plySide[kPlies] = {};
  MoveList moveLists[kPlies];
};

// Operations on the plies (the board argument of the game-level ones is gameBoard).
void PlaceStone(int ply, int side, int row, int col);
void CopyPly(int ply);
void TakeBack(int ply);
void CountPieces(int ply);
void LoadGameIntoPlies(const Board& board);
bool CanPlace(int ply, int side, int row, int col);
void GenerateMoves(int side, int ply);
int LineScore(int ply, int side);
// The ply as a board grid (rows and columns 0..N, the counters in row 0).
void PlyToBoard(int ply, Board& out);

}  // namespace zanthe
