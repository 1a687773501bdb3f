// Longest runs for the search, with the line length known at compile time, and the squares where
// one more piece would lengthen a side's longest run. A node whose children are all leaves
// measures its mover once and then scores most children by a single bit test.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "rules/plies.h"

namespace zanthe {

// The longest run of a stride-7 mask counted up to L, with L known at compile time so that
// the steps of LongestRun unroll.
template <int L>
inline int LongestRunOf(uint64_t m) {
  return LongestRun(m, L);
}

// The squares x for which `mine` holds the `before` squares preceding x and the `run - before`
// squares following it along the shift S: a piece on x would join them into a run of run + 1.
// Bits beyond the board can turn up; the caller keeps only empty squares.
template <int S, int R>
inline uint64_t JoiningSquares(uint64_t mine) {
  constexpr size_t kSteps = R + 1;
  uint64_t before[kSteps];
  uint64_t after[kSteps];
  before[0] = after[0] = ~uint64_t{0};
  for (int k = 1; k <= R; ++k) {
    before[k] = before[k - 1] & (mine << (k * S));
    after[k] = after[k - 1] & (mine >> (k * S));
  }
  uint64_t joining = 0;
  for (int k = 0; k <= R; ++k) joining |= before[k] & after[R - k];
  return joining;
}

template <int R>
inline uint64_t LengtheningSquaresFor(uint64_t mine) {
  return JoiningSquares<1, R>(mine) | JoiningSquares<kBitStride, R>(mine) |
         JoiningSquares<kBitStride + 1, R>(mine) | JoiningSquares<kBitStride - 1, R>(mine);
}

// The squares where a piece would give `mine` a run longer than `run`, its longest run now
// (0 <= run < 6). Every square lengthens a run of 0.
inline uint64_t LengtheningSquares(uint64_t mine, int run) {
  if (run == 0) return ~uint64_t{0};
  static constexpr auto kForRun = []<int... R>(std::integer_sequence<int, R...>) {
    return std::array<uint64_t (*)(uint64_t), sizeof...(R)>{&LengtheningSquaresFor<R + 1>...};
  }
  (std::make_integer_sequence<int, kMaxN - 1>{});
  return kForRun[static_cast<size_t>(run - 1)](mine);
}

}  // namespace zanthe
