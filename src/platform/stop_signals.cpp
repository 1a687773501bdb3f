#include "platform/stop_signals.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/files_not_stored.h"
#include "platform/temporary_file.h"

namespace zanthe {
namespace {

constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGTERM, SIGQUIT};
constexpr int kStopSignalCount = 4;

// What the handlers read and write. The first signals are kept by compare-and-swap, so that of
// signals handled at the same moment on several threads exactly one is the first.
volatile sig_atomic_t gHangUp = 0;         // SIGHUP seen
std::atomic<int> gStopSignal{0};           // the first SIGINT, SIGTERM or SIGQUIT
std::atomic<int> gExitSignal{0};           // the first stop signal of any kind: re-raised at exit
volatile sig_atomic_t gStopCollected = 0;  // the game was told of the stop signal
volatile sig_atomic_t gStopSecond = 0;     // when the first one came (monotonic seconds)
volatile sig_atomic_t gExiting = 0;        // the orderly exit has begun: signals wait for it
static_assert(std::atomic<int>::is_always_lock_free);  // and so safe in a signal handler

// Set before the handlers go in, only read by them.
void (*gForcedExit)() = nullptr;
struct sigaction gOldStop[kStopSignalCount] = {};

sig_atomic_t MonotonicSecond() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<sig_atomic_t>(ts.tv_sec & 0x3FFFFFFF);
}

// A game that has not looked at a stop signal for this long is stuck.
constexpr sig_atomic_t kStuckSeconds = 2;

// Keeps `signal` in `first` unless a signal is there already.
void TakeFirst(std::atomic<int>& first, int signal) {
  int none = 0;
  first.compare_exchange_strong(none, signal);
}

void OnHangUpSignal(int signal) {
  gHangUp = 1;
  TakeFirst(gExitSignal, signal);
}

void OnStopSignal(int signal) {
  TakeFirst(gExitSignal, signal);
  if (gStopSignal.load() == 0) {
    gStopSecond = MonotonicSecond();  // set first: no handler sees the signal without its time
    int none = 0;
    if (gStopSignal.compare_exchange_strong(none, signal)) return;
  }
  if (gStopCollected || gExiting) return;
  if (MonotonicSecond() - gStopSecond < kStuckSeconds) return;
  if (gForcedExit != nullptr) gForcedExit();
  RemoveTemporaryFileNow();
  DieBySignal(signal);
}

}  // namespace

void InstallStopSignals(void (*forcedExit)()) {
  gHangUp = 0;
  gStopSignal = 0;
  gExitSignal = 0;
  gStopCollected = 0;
  gStopSecond = 0;
  gExiting = 0;
  gForcedExit = forcedExit;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  // The handlers hold the other stop signals back: signals that come together are handled one
  // after the other, in the order the system hands them out, and the first handled is the first.
  // (Nested, the last one handed out would be handled first.)
  sigemptyset(&action.sa_mask);
  AddStopSignals(action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < kStopSignalCount; ++i) {
    const int signal = kStopSignals[i];
    action.sa_handler = signal == SIGHUP ? OnHangUpSignal : OnStopSignal;
    sigaction(signal, &action, &gOldStop[i]);
  }
}

void RemoveStopSignals() {
  for (int i = 0; i < kStopSignalCount; ++i) sigaction(kStopSignals[i], &gOldStop[i], nullptr);
}

void AddStopSignals(sigset_t& set) {
  for (const int signal : kStopSignals) sigaddset(&set, signal);
}

void BlockStopSignals(sigset_t& old) {
  sigset_t set;
  sigemptyset(&set);
  AddStopSignals(set);
  sigprocmask(SIG_BLOCK, &set, &old);
}

bool HangUpSignalled() {
  return gHangUp != 0;
}

bool StopRequestWaiting() {
  return gStopSignal != 0 && !gStopCollected;
}

bool TakeStopRequest() {
  if (!StopRequestWaiting()) return false;
  gStopCollected = 1;
  return true;
}

void StopSignalsExitBegins() {
  gExiting = 1;
}

int ExitSignal() {
  return gExitSignal;
}

void EndHostProcess(int code, void (*blockSignals)(sigset_t& old), void (*stopHost)()) {
  StopSignalsExitBegins();
  sigset_t old;
  blockSignals(old);
  const int signal = ExitSignal();
  stopHost();
  // Only now, with the terminal given back, can the user read which files were not stored.
  PrintFilesNotStored(stderr);
  if (signal != 0) {
    std::fflush(nullptr);
    DieBySignal(signal);
  }
  std::exit(code);
}

void RaiseByDefault(int signal) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = SIG_DFL;
  sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
}

[[noreturn]] void DieBySignal(int signal) {
  RaiseByDefault(signal);
  _exit(128 + signal);
}

}  // namespace zanthe
