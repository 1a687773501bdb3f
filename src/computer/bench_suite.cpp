// The benchmark positions.
#include "computer/bench_suite.h"

#include "computer/position_setup.h"
#include "game/game_context.h"

namespace zanthe {

namespace {

// Sizes must stay from 3 to 6: the engine benchmark indexes seven-entry arrays by size and reports
// only those.
constexpr BenchCase kSuite[] = {
    {3, 3, 9, ""},
    {3, 3, 9, "1,1"},
    {4, 4, 9, "3,1 2,4 1,3 3,3"},
    {4, 7, 9, "2,2 3,3"},
    {5, 5, 7, ""},
    {5, 6, 6, "1,1 4,5 4,2 1,4 3,1 3,4 3,5 4,1 5,3 2,4 1,5"},
    {5, 8, 6, "3,3"},
    {5, 11, 6, "3,3 2,2 2,4"},
    {6, 6, 5, ""},
    {6, 14, 5, "1,5 4,1 1,1 2,1 3,1 5,3 6,3 2,3 5,4 4,2 1,3 5,2 3,3 2,6"},
    {6, 17, 5, "3,3 4,4 3,4 4,3"},
    {6, 12, 6, "1,1 6,6 2,2 5,5 3,4 4,3 1,6 6,1"},
};

}  // namespace

// The view is of static storage, so callers may turn a case's address into its index by
// subtracting data().
std::span<const BenchCase> BenchSuite() {
  return kSuite;
}

bool SetUpBenchCase(const BenchCase& c) {
  StartEmptyGame(c.size, c.pieces);
  ctx.settings.level = static_cast<int16_t>(c.level);
  ctx.settings.traceMode = 0;
  ctx.settings.soundOn = false;
  // A request left in the shared context would count as a poll that acts.
  ctx.match.quitRequested = false;
  // The details are dropped; callers learn only that the moves failed.
  SetupError error;
  return PlayMoveList(c.moves, error);
}

}  // namespace zanthe
