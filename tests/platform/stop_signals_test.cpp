#include "platform/stop_signals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/temporary_file.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

volatile sig_atomic_t gPreviousHandlerCalls = 0;

void PreviousHandler(int) {
  gPreviousHandlerCalls = gPreviousHandlerCalls + 1;
}

void SayGivenBack() {
  constexpr char kText[] = "given back\n";
  (void)!write(2, kText, sizeof kText - 1);
}

void SayHostStopped() {
  constexpr char kText[] = "host stopped\n";
  (void)!write(2, kText, sizeof kText - 1);
  RemoveStopSignals();
}

// Waits until the monotonic clock's whole seconds have moved on by two: a stop signal raised
// before the wait has then gone unseen for as long as the handlers allow.
void WaitPastTheStuckTime() {
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  timespec now = start;
  while (now.tv_sec - start.tv_sec < 2) {
    usleep(50000);
    clock_gettime(CLOCK_MONOTONIC, &now);
  }
}

TEST(StopSignalsTest, TheFirstSignalIsHandedOnOnceAndTheHandlersGiveWayWhenRemoved) {
  struct sigaction previous {};
  previous.sa_handler = PreviousHandler;
  sigemptyset(&previous.sa_mask);
  struct sigaction before[2];
  sigaction(SIGINT, &previous, &before[0]);
  sigaction(SIGHUP, &previous, &before[1]);
  gPreviousHandlerCalls = 0;

  InstallStopSignals(nullptr);
  EXPECT_FALSE(HangUpSignalled());
  EXPECT_FALSE(StopRequestWaiting());
  EXPECT_EQ(ExitSignal(), 0);
  raise(SIGHUP);
  EXPECT_TRUE(HangUpSignalled());
  EXPECT_FALSE(StopRequestWaiting());  // a hang-up is no stop request
  EXPECT_EQ(ExitSignal(), SIGHUP);
  raise(SIGINT);
  raise(SIGQUIT);  // at once, not yet seen: it waits
  EXPECT_TRUE(StopRequestWaiting());
  EXPECT_EQ(ExitSignal(), SIGHUP);  // the process ends by the first of any kind
  EXPECT_TRUE(TakeStopRequest());
  EXPECT_FALSE(TakeStopRequest());
  EXPECT_FALSE(StopRequestWaiting());
  raise(SIGTERM);  // the game was told: this one waits too
  EXPECT_EQ(gPreviousHandlerCalls, 0);

  RemoveStopSignals();
  raise(SIGINT);
  raise(SIGHUP);
  EXPECT_EQ(gPreviousHandlerCalls, 2);

  // A new start forgets the signals of the last one.
  InstallStopSignals(nullptr);
  EXPECT_FALSE(HangUpSignalled());
  EXPECT_FALSE(StopRequestWaiting());
  EXPECT_EQ(ExitSignal(), 0);
  RemoveStopSignals();
  sigaction(SIGINT, &before[0], nullptr);
  sigaction(SIGHUP, &before[1], nullptr);
}

// Signals that come at the same moment are handled one at a time, in the order the system hands
// them out (on Linux the lowest number first), and the process ends by the first one handled.
// Were the handlers nested, the one handed out last would be handled first and win.
TEST(StopSignalsTest, SignalsThatComeTogetherEndByTheFirstOneHandled) {
  struct Case {
    std::vector<int> sent;
    int first;
  };
  const Case cases[] = {
      {{SIGINT, SIGTERM, SIGHUP}, SIGHUP},
      {{SIGTERM, SIGINT}, SIGINT},
      {{SIGTERM, SIGQUIT}, SIGQUIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    InstallStopSignals(nullptr);
    sigset_t old;
    BlockStopSignals(old);
    for (const int signal : c.sent) raise(signal);
    sigprocmask(SIG_SETMASK, &old, nullptr);  // all of them at once
    EXPECT_EQ(ExitSignal(), c.first);
    EXPECT_TRUE(StopRequestWaiting());
    RemoveStopSignals();
  }
}

// A second signal after the first has gone unseen for two seconds ends the process at once: the
// host's restore runs, the file being written is removed, and the signal ends it. Once the game
// was told, or its exit has begun, the second one waits however late it comes.
TEST(StopSignalsTest, OnlyAGameThatLeftTheFirstSignalUnseenIsEndedByTheSecond) {
  struct Case {
    const char* name;
    bool told;
    bool exitBegun;
    bool ended;
  };
  const Case cases[] = {
      {"unseen", false, false, true},
      {"told", true, false, false},
      {"exit begun", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    dir.Write("half.tmp", "half a file");
    const auto run = [&c] {
      NoteTemporaryFile("half.tmp");
      InstallStopSignals(SayGivenBack);
      raise(SIGTERM);
      if (c.told) TakeStopRequest();
      if (c.exitBegun) StopSignalsExitBegins();
      WaitPastTheStuckTime();
      raise(SIGINT);
      std::_Exit(7);
    };
    if (c.ended) {
      EXPECT_EXIT(run(), ::testing::KilledBySignal(SIGINT), "given back");
      EXPECT_FALSE(dir.Exists("half.tmp"));
    } else {
      EXPECT_EXIT(run(), ::testing::ExitedWithCode(7), "");
      EXPECT_TRUE(dir.Exists("half.tmp"));
    }
  }
}

// The exit stops the host with the stop signals held back, and ends by the first signal that
// came before it, not by one that comes meanwhile; without any, with the code.
TEST(StopSignalsTest, TheExitEndsByTheFirstSignalOrWithTheCode) {
  EXPECT_EXIT(
      {
        InstallStopSignals(nullptr);
        EndHostProcess(3, BlockStopSignals, SayHostStopped);
      },
      ::testing::ExitedWithCode(3), "host stopped");
  EXPECT_EXIT(
      {
        InstallStopSignals(nullptr);
        raise(SIGTERM);
        EndHostProcess(
            3, BlockStopSignals, +[] {
              raise(SIGINT);  // held back: the process still ends by SIGTERM
              SayHostStopped();
            });
      },
      ::testing::KilledBySignal(SIGTERM), "host stopped");
}

}  // namespace
}  // namespace zanthe
