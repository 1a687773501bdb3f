// Long unattended runs: both sides on the computer on every board size, several levels and
// piece limits, each run from its own settings file. The short runs are part of every test
// run; the long ones (a million moves in all) run under the ctest label "soak".
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

#include "soak/soak_run.h"

namespace zanthe {
namespace {

using testing::SoakSettings;

struct SoakCase {
  SoakSettings settings;
  int64_t shortMoves;
  int64_t longMoves;
};

// Short runs take a few seconds at most; the long ones add up to a million moves.
const SoakCase kCases[] = {
    // name, rows, pieces, level, draws, home row, monochrome, start of day; short, long moves
    {{"n3_level1", 3, 3, 1, false, 1, false}, 3000, 90000},
    {{"n3_level3_draws", 3, 3, 3, true, 2, false}, 2000, 80000},
    {{"n4_pieces4_level1", 4, 4, 1, false, 1, false}, 1000, 80000},
    {{"n4_pieces5_level2_mono", 4, 5, 2, false, 2, true}, 800, 70000},
    {{"n4_pieces7_level3_draws", 4, 7, 3, true, 1, false}, 1000, 80000},
    {{"n4_pieces6_level5_mono", 4, 6, 5, true, 2, true}, 500, 50000},
    {{"n5_pieces5_level1", 5, 5, 1, false, 2, false}, 1500, 80000},
    {{"n5_pieces8_level2_draws", 5, 8, 2, true, 1, false}, 800, 70000},
    {{"n5_pieces11_level3", 5, 11, 3, false, 1, false}, 800, 70000},
    // Starts two minutes before midnight, so the clock of the day wraps during the first game.
    {{"n6_pieces6_level1_midnight", 6, 6, 1, false, 1, false, 86400 - 120}, 1500, 80000},
    {{"n6_pieces11_level2", 6, 11, 2, false, 2, false}, 1500, 80000},
    {{"n6_pieces17_level3_draws", 6, 17, 3, true, 1, false}, 1000, 80000},
    {{"n6_pieces9_level4", 6, 9, 4, false, 1, false}, 300, 15000},
    {{"board_from_settings_level2", 0, 0, 2, false, 1, false}, 1500, 80000},
};

void PrintTo(const SoakCase& c, std::ostream* os) {
  *os << c.settings.name;
}

class SoakTest : public ::testing::TestWithParam<SoakCase> {
 protected:
  void Play(int64_t moves) {
    testing::SoakOutcome o = testing::RunSoak(GetParam().settings, moves);
    // Once the first game is over the live heap stays exactly where it was, and nothing at all
    // is allocated while games are played (between games the C library buffers the file writes).
    EXPECT_EQ(o.heapGrowth, 0);
    if (o.allocationsInPlay >= 0) {
      EXPECT_EQ(o.allocationsInPlay, 0);
    }
    std::printf(
        "%s: %d x %d, %d pieces: %lld moves, %d games ended, %.0f virtual seconds, "
        "heap growth %lld, allocations %lld in play, %lld between games\n",
        GetParam().settings.name, o.boardRows, o.boardRows, o.pieces,
        static_cast<long long>(o.moves), o.gamesEnded, o.virtualSeconds,
        static_cast<long long>(o.heapGrowth), static_cast<long long>(o.allocationsInPlay),
        static_cast<long long>(o.allocationsBetweenGames));
  }
};

TEST_P(SoakTest, Short) {
  Play(GetParam().shortMoves);
}

TEST_P(SoakTest, Long) {
  Play(GetParam().longMoves);
}

std::string CaseName(const ::testing::TestParamInfo<SoakCase>& info) {
  return info.param.settings.name;
}

INSTANTIATE_TEST_SUITE_P(Runs, SoakTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace zanthe
