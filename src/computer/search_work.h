// Where the search keeps its working state. The game's thread searches on the GameContext's
// own state; each helper thread of the parallel search points this at its own copies, so the
// same search code runs on either.
#pragma once

#include <cstdint>

#include "match/game_context.h"

namespace zanthe {

struct SearchWork {
  SearchState* search;
  PlyStore* plies;
  int16_t* mobility;  // [1] WHITE, [2] BLACK
};

inline constinit thread_local SearchWork searchWork{&ctx.search, &ctx.plies, ctx.mobility};

// The trace as the search sees it: helper threads never trace, and never read the game's
// switch, which the game's thread may change while they run.
template <class Hooks>
inline int TraceSwitch() {
  if constexpr (requires { Hooks::kHelper; }) {
    return 0;
  } else {
    return ctx.traceMode;
  }
}

// Moves tried between two key polls, less one.
template <class Hooks>
inline constexpr int PollGap() {
  if constexpr (requires { Hooks::kPollGap; }) {
    return Hooks::kPollGap;
  } else {
    return 3;
  }
}

}  // namespace zanthe
