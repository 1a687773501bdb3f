// Where the search keeps its working state. The game's thread searches on the GameContext's
// own state; each helper thread of the parallel search has a work record of its own, so the same
// search code runs on either. All of them share the table of subtrees of the search-threads
// record.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "computer/subtree_cache.h"
#include "game/game_context.h"

namespace zanthe {

struct HelperPoll;

// Everything a helper's search touches beside the shared table: its own search state and plies,
// the ticket of the move it searches (a new ticket stops it), for hooks that record every poll,
// where the polls go, and on the game's thread, searching a move while it waits for a helper's,
// what stops it too: a new ticket of the move waited for (its result is in), or the game's own
// polls that would act.
struct SearchWork {
  SearchState* search;
  PlyStore* plies;
  const std::atomic<uint32_t>* ticket;
  uint32_t ticketValue;
  std::vector<HelperPoll>* polls;
  const std::atomic<uint32_t>* awaited = nullptr;
  uint32_t awaitedValue = 0;
  bool (*wouldAct)() = nullptr;
};

// The helper's work record on a helper thread, set once as it starts; on the game's thread, set
// only while it searches a later move of a sharing node as a helper would. The hooks are static
// functions, so this is where they find it.
inline constinit thread_local SearchWork helperWork{nullptr, nullptr, nullptr, 0, nullptr};

struct HelperPool;
// The search's threads, one record for the process: the table of subtrees they share, kept from
// search to search and sized for the threads by SetSearchThreads (parallel_search.h), and the
// pool of helper threads (null until SetSearchThreads starts some).
struct SearchThreads {
  SubtreeTable table;
  HelperPool* pool = nullptr;
};
extern SearchThreads searchThreads;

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
// The trace as the search sees it: helper threads never trace, and never read the game's
// switch, which the game's thread may change while they run.
template <class Hooks>
inline int TraceSwitch() {
  if constexpr (kOnHelper<Hooks>) {
    return 0;
  } else {
    return ctx.settings.traceMode;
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

// The key poll's rhythm: every move tried steps a countdown down by one; when it falls below 0
// the search polls and the countdown starts again at the gap. For moves whose polls are not
// made one by one (a subtree taken from the table or from a helper), the same in sums.
template <class Hooks>
struct PollRhythm {
  static constexpr uint64_t kGap = PollGap<Hooks>();
  static constexpr uint64_t kPeriod = kGap + 1;  // moves from one poll to the next
  // The polls that `tries` moves make from a countdown of `countdown`.
  static constexpr uint64_t Polls(uint64_t tries, uint64_t countdown) {
    return tries > countdown ? (tries - countdown - 1) / kPeriod + 1 : 0;
  }
  // The countdown after them.
  static constexpr int16_t CountdownAfter(uint64_t tries, uint64_t countdown) {
    return static_cast<int16_t>(tries <= countdown ? countdown - tries
                                                   : kGap - (tries - countdown - 1) % kPeriod);
  }
  // The moves tried from a countdown of `before` to one of `after`, with `polls` polls between.
  static constexpr uint64_t Tries(uint64_t polls, uint64_t before, uint64_t after) {
    return kPeriod * polls + before - after;
  }
};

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
