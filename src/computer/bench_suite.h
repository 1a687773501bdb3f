// The fixed positions of the engine benchmark: every board size, at levels that take about a
// second in all. Its total of leaf evaluations is the engine's signature: it changes only when
// the search's behaviour changes.
#pragma once

#include <cstdint>
#include <span>

namespace zanthe {

struct BenchCase {
  int size;
  int pieces;
  int level;
  const char* moves;  // from the empty board, WHITE first
};

std::span<const BenchCase> BenchSuite();
// Sets up the case's position in the game context, with the search settings of the engine
// tool (no trace, no sound); false if the case does not describe a position to decide.
bool SetUpBenchCase(const BenchCase& c);

}  // namespace zanthe
