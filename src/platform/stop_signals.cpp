#include "platform/stop_signals.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/files_not_stored.h"
#include "platform/stop_signal_state.h"
#include "platform/temporary_file.h"

namespace zanthe {

StopSignalState stopSignals;

namespace {

constexpr int kStopSignals[kStopSignalCount] = {SIGHUP, SIGINT, SIGTERM, SIGQUIT};

sig_atomic_t MonotonicSecond() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Kept below 2^30, so that it fits a sig_atomic_t of 32 bits and a difference never overflows.
  constexpr time_t kSecondsKept = 0x3FFFFFFF;
  return static_cast<sig_atomic_t>(ts.tv_sec & kSecondsKept);
}

// A game that has not looked at a stop signal for this long is stuck.
constexpr sig_atomic_t kStuckSeconds = 2;

// Keeps `signal` in `first` unless a signal is there already.
void TakeFirst(std::atomic<int>& first, int signal) {
  int none = 0;
  first.compare_exchange_strong(none, signal);
}

void OnHangUpSignal(int signal) {
  stopSignals.hangUp = 1;
  TakeFirst(stopSignals.exitSignal, signal);
}

void OnStopSignal(int signal) {
  TakeFirst(stopSignals.exitSignal, signal);
  if (stopSignals.stopSignal.load() == 0) {
    stopSignals.stopSecond =
        MonotonicSecond();  // set first: no handler sees the signal without its time
    int none = 0;
    if (stopSignals.stopSignal.compare_exchange_strong(none, signal)) return;
  }
  if (stopSignals.stopCollected || stopSignals.exiting) return;
  if (MonotonicSecond() - stopSignals.stopSecond < kStuckSeconds) return;
  if (stopSignals.forcedExit != nullptr) stopSignals.forcedExit();
  RemoveTemporaryFileNow();
  DieBySignal(signal);
}

}  // namespace

void InstallStopSignals(void (*forcedExit)()) {
  stopSignals.hangUp = 0;
  stopSignals.stopSignal = 0;
  stopSignals.exitSignal = 0;
  stopSignals.stopCollected = 0;
  stopSignals.stopSecond = 0;
  stopSignals.exiting = 0;
  stopSignals.forcedExit = forcedExit;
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
    sigaction(signal, &action, &stopSignals.oldStop[i]);
  }
}

void RemoveStopSignals() {
  for (int i = 0; i < kStopSignalCount; ++i)
    sigaction(kStopSignals[i], &stopSignals.oldStop[i], nullptr);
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
  return stopSignals.hangUp != 0;
}

bool StopRequestWaiting() {
  return stopSignals.stopSignal != 0 && !stopSignals.stopCollected;
}

bool TakeStopRequest() {
  if (!StopRequestWaiting()) return false;
  stopSignals.stopCollected = 1;
  return true;
}

void StopSignalsExitBegins() {
  stopSignals.exiting = 1;
}

int ExitSignal() {
  return stopSignals.exitSignal;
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
