// The computer player's working copies of the position, plies 0..11, as data: a bit mask per
// side plus each side's pieces in the order placed. Square (r, c) is bit r * 7 + c; the
// operations on them are in rules/plies.h.
#pragma once

#include <cstdint>

#include "game/types.h"

namespace zanthe {

// A side's pieces on the board, oldest first, kept as a ring so that a placement does not shift.
// A square of 0 is an entry that names no square of the board.
struct PieceRing {
  uint8_t square[kMaxPieceLimit] = {};  // bit numbers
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

}  // namespace zanthe
