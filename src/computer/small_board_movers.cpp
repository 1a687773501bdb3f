#include "computer/small_board_movers.h"

#include "computer/run_growth.h"

namespace zanthe {

WideMover moverTable3[kSets3];
PackedMover moverTable4[kSets4];

namespace {

// An entry as each table keeps it: the masks packed for 4 x 4, whole for 3 x 3.
template <int N>
void Keep(PackedMover& e, int run, uint64_t lengthening, uint64_t lengthening2) {
  e.run = static_cast<uint8_t>(run);
  e.lengthening = static_cast<uint16_t>(PackSquares<N>(lengthening));
  e.lengthening2 = static_cast<uint16_t>(PackSquares<N>(lengthening2));
}
template <int N>
void Keep(WideMover& e, int run, uint64_t lengthening, uint64_t lengthening2) {
  e.run = run;
  e.lengthening = lengthening;
  e.lengthening2 = lengthening2;
}

template <int N, class Entry>
void Fill(Entry* table) {
  for (uint32_t packed = 0; packed < (1u << (N * N)); ++packed) {
    const uint64_t mine = UnpackSquares<N>(packed);
    const int run = LongestRun(mine, N);
    // A complete line is never measured: the node is a leaf.
    if (run >= N) {
      Keep<N>(table[packed], run, 0, 0);
      continue;
    }
    // The squares of the board only.
    const uint64_t lengthening = LengtheningSquares(mine, run) & kBoardMasks[N];
    const uint64_t lengthening2 =
        run + 1 < N ? LengtheningSquares(mine, run + 1) & kBoardMasks[N] : 0;
    Keep<N>(table[packed], run, lengthening, lengthening2);
  }
}

}  // namespace

void PrepareMoverTable(int n) {
  static bool filled3 = false;
  static bool filled4 = false;
  if (n == 3 && !filled3) {
    Fill<3>(moverTable3);
    filled3 = true;
  } else if (n == 4 && !filled4) {
    Fill<4>(moverTable4);
    filled4 = true;
  }
}

}  // namespace zanthe
