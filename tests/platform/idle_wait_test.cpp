// How long the host sleeps in a waiting loop: until the next thing that is due (the one-second
// timer, a tone's end, the loop's own deadline) or until input comes, in as few sleeps as that
// takes; never for no time at all, not even when the deadline has passed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/platform.h"
#include "support/scripted_host.h"

namespace zanthe {
namespace {

using H = ScriptedHost;

int timerRuns = 0;
void CountTimer() {
  ++timerRuns;
}

void WaitOnTheClock(double seconds) {
  const float start = Seconds();
  while (std::fabs(Seconds() - start) < seconds) IdleWaitUntil(start + seconds);
}

struct WaitCase {
  const char* what;
  double startOfDay;
  std::function<void(H&)> script;  // input to come, before the run
  std::function<void()> wait;      // the waiting loop
  double endsAt;                   // seconds after the start
  int mostSleeps;                  // idle calls of the host
};

TEST(IdleWaitTest, EachWaitSleepsUntilWhatIsDueAndEndsOnTime) {
  constexpr double kTick = 1 / 18.2;
  const WaitCase cases[] = {
      {"a 0.3 s wait on the clock", 36000, nullptr, [] { WaitOnTheClock(0.3); }, 0.3, 2},
      {"a tone of half a second", 36000, nullptr,
       [] {
         Tone(440, 9.1);
         WaitForSound();
       },
       0.5, 2},
      {"a wait for a key", 36000, [](H& h) { h.At(0.42, H::Keys("x")); },
       [] {
         while (PollKey().Empty()) IdleWait();
       },
       0.42, 1},
      {"a wait for the pointer to move", 36000, [](H& h) { h.At(0.42, {H::MoveTo(5, 7)}); },
       [] {
         while (PointerRead().row != 5) IdleWait();
       },
       0.42, 1},
      {"nothing but the timer", 36000, nullptr, [] { IdleWait(); }, 1.0, 1},
      // Seconds() starts again from 0 at midnight: the loop sees its time is up there.
      {"a wait across midnight", 86400 - 0.2, nullptr, [] { WaitOnTheClock(0.8); }, 0.2, 2},
      // Every call sleeps to the next clock tick, the first moment the loop could see a change.
      {"a deadline long past", 36000, nullptr,
       [] {
         for (int i = 0; i < 18; ++i) IdleWaitUntil(Seconds() - 5);
       },
       18 * kTick, 18},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedOptions options;
    options.startOfDay = c.startOfDay;
    options.zeroIdleLimit = 0;  // a single sleep of no time stops the run
    H host(options);
    if (c.script) c.script(host);
    host.Attach();
    timerRuns = 0;
    OnTimer(1.0, CountTimer);
    TimerEvents(true);
    const int sleepsBefore = host.IdleCalls();
    const double start = host.Elapsed();
    c.wait();
    const double took = host.Elapsed() - start;
    EXPECT_GE(took, c.endsAt - 0.001);
    EXPECT_LT(took, c.endsAt + kTick);
    EXPECT_LE(host.IdleCalls() - sleepsBefore, c.mostSleeps);
    EXPECT_EQ(timerRuns, took >= 1.0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace zanthe
