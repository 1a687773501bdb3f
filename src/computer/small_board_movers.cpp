#include "computer/small_board_movers.h"

#include "computer/run_growth.h"

namespace zanthe {

WideMover moverTable3[kSets3];
PackedMover moverTable4[kSets4];

namespace {

template <int N>
void Fill(PackedMover* table) {
  for (uint32_t packed = 0; packed < (1u << (N * N)); ++packed) {
    const uint64_t mine = UnpackSquares<N>(packed);
    const int run = LongestRun(mine, N);
    PackedMover& e = table[packed];
    e.run = static_cast<uint8_t>(run);
    // A complete line is never measured: the node is a leaf.
    if (run >= N) continue;
    e.lengthening = static_cast<uint16_t>(PackSquares<N>(LengtheningSquares(mine, run)));
    e.lengthening2 =
        static_cast<uint16_t>(run + 1 < N ? PackSquares<N>(LengtheningSquares(mine, run + 1)) : 0);
  }
}

void FillWide(WideMover* table) {
  constexpr int kN = 3;
  for (uint32_t packed = 0; packed < (1u << (kN * kN)); ++packed) {
    const uint64_t mine = UnpackSquares<kN>(packed);
    const int run = LongestRun(mine, kN);
    WideMover& e = table[packed];
    e.run = run;
    if (run >= kN) continue;
    // The squares of the board only, as the packed tables give them.
    e.lengthening = LengtheningSquares(mine, run) & kBoardMasks[kN];
    e.lengthening2 = run + 1 < kN ? LengtheningSquares(mine, run + 1) & kBoardMasks[kN] : 0;
  }
}

}  // namespace

void PrepareMoverTable(int n) {
  static bool filled3 = false;
  static bool filled4 = false;
  if (n == 3 && !filled3) {
    FillWide(moverTable3);
    filled3 = true;
  } else if (n == 4 && !filled4) {
    Fill<4>(moverTable4);
    filled4 = true;
  }
}

}  // namespace zanthe
