// Where the search keeps its working state. The game's thread searches on the GameContext's
// own state; each helper thread of the parallel search has its own copies, so the same search
// code runs on either.
#pragma once

#include <cstdint>
#include <utility>

#include "computer/subtree_cache.h"
#include "game/game_context.h"
#include "platform/large_pages.h"

namespace zanthe {

struct SearchWork {
  SearchState* search;
  PlyStore* plies;
  HelperSubtreeCache* cache;
};

// A helper thread's own state; unused on the game's thread.
inline constinit thread_local SearchWork helperWork{nullptr, nullptr, nullptr};
// The game's thread's table of subtrees, kept from search to search.
alignas(kLargePageBytes) inline constinit GameSubtreeCache gameSubtreeCache{};

template <class Hooks>
inline constexpr bool kOnHelper = requires {
  Hooks::kHelper;
};

// The state the search works on: the GameContext's on the game's thread, named directly so that
// the compiler knows its stores do not overlap; the helper's own on a helper thread.
template <class Hooks>
inline SearchState& WorkState() {
  if constexpr (kOnHelper<Hooks>) {
    return *helperWork.search;
  } else {
    return ctx.search;
  }
}
template <class Hooks>
inline PlyStore& WorkPlies() {
  if constexpr (kOnHelper<Hooks>) {
    return *helperWork.plies;
  } else {
    return ctx.plies;
  }
}
template <class Hooks>
inline auto& WorkCache() {
  if constexpr (kOnHelper<Hooks>) {
    return *helperWork.cache;
  } else {
    return gameSubtreeCache;
  }
}
// The trace as the search sees it: helper threads never trace, and never read the game's
// switch, which the game's thread may change while they run.
template <class Hooks>
inline int TraceSwitch() {
  if constexpr (kOnHelper<Hooks>) {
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

// Calls f.template operator()<L>() with the game's line length L as a constant, kMinN to kMaxN,
// so that the search's run counts unroll.
template <class F>
inline void WithLineLength(int lineLength, F&& f) {
  [&]<int... K>(std::integer_sequence<int, K...>) {
    (void)((lineLength == kMinN + K && (f.template operator()<kMinN + K>(), true)) || ...);
  }
  (std::make_integer_sequence<int, kMaxN - kMinN + 1>{});
}

}  // namespace zanthe
