// The mover's measure (MeasureMover) of every set of pieces on the 3 x 3 and 4 x 4 boards, made
// once for each size before its first search: a lookup costs less than the run count and the
// lengthening squares it stands for. The larger boards have too many sets for a table.
#pragma once

#include <cstdint>

#include "game/search_state.h"
#include "rules/plies.h"

namespace zanthe {

inline constexpr int kLargestTabledBoard = 4;

// A set's measure, its masks packed to the board's squares, row by row.
struct PackedMover {
  uint16_t lengthening = 0;
  uint16_t lengthening2 = 0;
  uint8_t run = 0;
};

// The same with the masks as the search uses them, for 3 x 3: unpacking them costs more than
// the table's 12 KB take from the cache.
struct WideMover {
  uint64_t lengthening = 0;
  uint64_t lengthening2 = 0;
  int run = 0;
};

// The tables for line lengths 3 and 4, indexed by the packed set of pieces.
inline constexpr int kSets3 = 1 << (3 * 3);
inline constexpr int kSets4 = 1 << (4 * 4);
extern WideMover moverTable3[kSets3];
extern PackedMover moverTable4[kSets4];

// Fills the table of an n x n board (3 or 4) the first time; called by the game's thread before a
// search, while no helper searches. Other sizes have none.
void PrepareMoverTable(int n);

// A mask of the n x n board's squares packed row by row, and back.
template <int N>
inline uint32_t PackSquares(uint64_t m) {
  uint32_t packed = 0;
  for (int r = 0; r < N; ++r)
    packed |= static_cast<uint32_t>((m >> SquareBit(r + 1, 1)) & ((1u << N) - 1)) << (r * N);
  return packed;
}
template <int N>
inline uint64_t UnpackSquares(uint32_t packed) {
  uint64_t m = 0;
  for (int r = 0; r < N; ++r)
    m |= static_cast<uint64_t>((packed >> (r * N)) & ((1u << N) - 1)) << SquareBit(r + 1, 1);
  return m;
}

// The measure of the pieces `mine` on the n x n board, n = 3 or 4 (their squares only).
template <int N>
inline void LookUpMover(uint64_t mine, MoverRuns& m) {
  static_assert(N <= kLargestTabledBoard);
  if constexpr (N == 3) {
    const WideMover& e = moverTable3[PackSquares<N>(mine)];
    m.lengthening = e.lengthening;
    m.lengthening2 = e.lengthening2;
    m.run = e.run;
  } else {
    const PackedMover& e = moverTable4[PackSquares<N>(mine)];
    m.lengthening = UnpackSquares<N>(e.lengthening);
    m.lengthening2 = UnpackSquares<N>(e.lengthening2);
    m.run = e.run;
  }
}

}  // namespace zanthe
