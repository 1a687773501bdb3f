// The tables of the small boards' movers give, for every set of pieces, the run and the
// lengthening squares that counting them on the board gives.
#include <gtest/gtest.h>

#include <cstdint>

#include "computer/run_growth.h"
#include "computer/small_board_movers.h"

namespace zanthe {
namespace {

template <int N>
void ExpectEverySetMeasured() {
  PrepareMoverTable(N);
  const uint64_t board = kBoardMasks[N];
  int wrong = 0;
  for (uint32_t packed = 0; packed < (1u << (N * N)) && wrong < 5; ++packed) {
    const uint64_t mine = UnpackSquares<N>(packed);
    ASSERT_EQ(PackSquares<N>(mine), packed);
    const int run = LongestRun(mine, N);
    if (run >= N) continue;
    MoverRuns m;
    LookUpMover<N>(mine, m);
    const uint64_t lengthening = LengtheningSquares(mine, run) & board;
    const uint64_t lengthening2 = run + 1 < N ? LengtheningSquares(mine, run + 1) & board : 0;
    const bool same =
        m.run == run && m.lengthening == lengthening && m.lengthening2 == lengthening2;
    EXPECT_TRUE(same) << N << " x " << N << ", pieces " << mine;
    wrong += same ? 0 : 1;
  }
}

TEST(SmallBoardMovers, EverySetOfPiecesAsCounted) {
  ExpectEverySetMeasured<3>();
  ExpectEverySetMeasured<4>();
}

}  // namespace
}  // namespace zanthe
