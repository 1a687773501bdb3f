// The stop signals' state, in one record. The handlers read and write it, so every field they
// write is a volatile sig_atomic_t or a lock-free atomic; the rest is set before the handlers go
// in and only read by them.
#pragma once

#include <signal.h>

#include <atomic>

namespace zanthe {

inline constexpr int kStopSignalCount = 4;  // SIGHUP, SIGINT, SIGTERM, SIGQUIT

struct StopSignalState {
  // The first signals are kept by compare-and-swap, so that of signals handled at the same
  // moment on several threads exactly one is the first.
  volatile sig_atomic_t hangUp = 0;         // SIGHUP seen
  std::atomic<int> stopSignal{0};           // the first SIGINT, SIGTERM or SIGQUIT
  std::atomic<int> exitSignal{0};           // the first stop signal of any kind: re-raised at exit
  volatile sig_atomic_t stopCollected = 0;  // the game was told of the stop signal
  volatile sig_atomic_t stopSecond = 0;     // when the first one came (monotonic seconds)
  volatile sig_atomic_t exiting = 0;        // the orderly exit has begun: signals wait for it

  // Set before the handlers go in, only read by them.
  void (*forcedExit)() = nullptr;
  struct sigaction oldStop[kStopSignalCount] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);  // and so safe in a signal handler

// The one set of stop signals of the process.
extern StopSignalState stopSignals;

}  // namespace zanthe
