// Every wait of the program lets the host idle: the scripted host stops a run as spinning when a
// waiting loop polls over and over or idles without waiting (Run returns -2). And the host idles
// from one thing due to the next, not in short steps: the waits end on time all the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "interface/computer_turn.h"
#include "interface/message_line.h"
#include "match/clocks.h"
#include "platform/platform.h"
#include "support/game_fixture.h"
#include "support/scripted_host.h"
#include "support/setup_script.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

using H = ScriptedHost;

// Long enough in every state for a loop that never waits to reach the scripted host's limits.
constexpr double kLinger = 5.0;

TEST(IdleWaitsTest, EveryWaitingStateIdlesWhileNothingHappens) {
  testing::TempDir dir;
  H host;
  host.OnScreen("PRESS SPACE BAR TO BEGIN-", H::Keys(" "), kLinger)
      .OnScreen("NO. OF BOARD ROWS (3,4,5,6)? ", H::Keys("4"), kLinger)
      .OnScreen("NO. OF PIECES (", H::Keys("5"), kLinger)
      .OnScreen("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", H::Keys("N"), kLinger)
      .OnScreen("WHITE HOME ROW AT TOP (1) OR BOTTOM (2) OF SCREEN? ", H::Keys("1"), kLinger)
      .OnScreen("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", H::Keys("1"), kLinger)
      .OnScreen("YOUR MOVE?", {H::FKey(5)}, kLinger)   // move prompt
      .OnScreen("ESC TO EXIT", {H::Key(27)}, kLinger)  // help
      .When([&host] { return !host.ScreenShows("ESC TO EXIT"); }, kLinger, {H::FKey(1)})
      .OnScreen("QUIT?", H::Keys("n"), kLinger)  // quit dialog
      .When([&host] { return !host.ScreenShows("QUIT?"); }, kLinger, H::Keys("!"))
      .OnScreen("ABORT GAME AND START ANOTHER (Y/N)? ", H::Keys("y"), kLinger)  // yes/no
      .OnScreen("DRAW IN GAME NUMBER 1", {}, 0.1)                               // announcement
      .OnScreen("PRESS ANY KEY FOR NEXT GAME", {H::FKey(1)}, kLinger)           // next-game wait
      .OnScreen("QUIT?", H::Keys("Y"));
  EXPECT_EQ(host.Run(""), 0) << host.SpinReport() << host.Dump();
  EXPECT_TRUE(host.ScriptDone()) << host.Dump();
}

// The current move's clock on row 23 ("CURRENT MOVE:####### SEC").
int MoveClock(const H& host) {
  return std::stoi(host.Text(23, 14, 7));
}

// The countdown after "PRESS ANY KEY FOR NEXT GAME", or -1 while none is shown.
int Countdown(const H& host) {
  const std::string row = host.Row(21);
  const size_t at = row.find("PRESS ANY KEY FOR NEXT GAME");
  if (at == std::string::npos) return -1;
  const std::string field = row.substr(at + 28, 3);
  return field.find_first_of("0123456789") == std::string::npos ? -1 : std::stoi(field);
}

// At a prompt the host sleeps from one thing due to the next: the clock's second, the countdown
// of the next-game wait. Neither moves any later than it did when the host woke a hundred times
// a second.
TEST(IdleWaitsTest, AtThePromptsTheHostWakesOnlyWhenSomethingIsDue) {
  testing::TempDir dir;
  H host;
  testing::StartGame(host);
  int sleeps = 0;
  int clock = 0;
  // A minute at the move prompt, the clocks running.
  host.OnScreen("YOUR MOVE?", {}, 0.5)
      .Check([] { return true; },
             [&] {
               sleeps = host.IdleCalls();
               clock = MoveClock(host);
             });
  host.OnScreen("YOUR MOVE?", {}, 60.0)
      .Check([] { return true; },
             [&] {
               EXPECT_LE(host.IdleCalls() - sleeps, 2 * 60);
               EXPECT_EQ(MoveClock(host) - clock, 60);
             });
  // The next-game wait, left to run out: each change of the countdown, when it came.
  struct Shown {
    double at;
    int value;
  };
  std::vector<Shown> countdown;
  host.OnScreen("YOUR MOVE?", H::Keys("!"), 0.1)
      .OnScreen("ABORT GAME AND START ANOTHER (Y/N)? ", H::Keys("y"), 0.1)
      .When(
          [&] {
            const int value = Countdown(host);
            if (value < 0) return !countdown.empty();
            if (countdown.empty()) sleeps = host.IdleCalls();
            if (countdown.empty() || countdown.back().value != value)
              countdown.push_back({host.Elapsed(), value});
            return false;
          },
          0, {})
      .Check([] { return true; }, [&] { sleeps = host.IdleCalls() - sleeps; })
      .OnScreen("NO. OF BOARD ROWS", {H::FKey(1)})
      .OnScreen("QUIT?", H::Keys("Y"));
  EXPECT_EQ(host.Run(""), 0) << host.SpinReport() << host.Dump();
  EXPECT_TRUE(host.ScriptDone()) << host.Dump();

  ASSERT_GE(countdown.size(), 600u);
  const double start = countdown[0].at;
  EXPECT_EQ(countdown[0].value, 600);
  // 600 shows for the first half second, then each value for a second.
  double latest = 0;
  for (size_t i = 1; i < 600; ++i) {
    if (countdown[i].value != 600 - static_cast<int>(i)) {
      ADD_FAILURE() << "after " << countdown[i - 1].value << " came " << countdown[i].value;
      break;
    }
    latest = std::max(latest, std::fabs(countdown[i].at - start - (static_cast<double>(i) - 0.5)));
  }
  EXPECT_LT(latest, 0.1);
  EXPECT_LE(sleeps, 3 * 600);
}

// The game's own timed waits end by their deadline, not at the clock's next second.
class TimedWaitsTest : public testing::GameFixture {};

TEST_F(TimedWaitsTest, EachEndsOnTimeWhileTheClocksRun) {
  constexpr double kTick = 1 / 18.2;
  struct Case {
    const char* what;
    std::function<void()> wait;
    double seconds;
  };
  const Case cases[] = {
      {"a pause of 0.3 s", [] { WaitSeconds(0.3); }, 0.3},
      // The least time of a computer move from the start of its search, then the pause after
      // its report.
      {"a computer move at a pause of 0.3 s",
       [] {
         ctx.settings.playerType[1] = kCmp;
         ctx.settings.level = 1;
         ctx.settings.moveDelay = 0.3f;
         ComputerMove(ctx.gameBoard);
         ASSERT_EQ(ctx.gameBoard.cell[0][1], 1);
       },
       0.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewGame(4, 5);
    ctx.settings.soundOn = false;
    ctx.match.clocksRunning = true;
    OnTimer(1.0, ClockTick);
    TimerEvents(true);
    const double start = host->Elapsed();
    const int sleeps = host->IdleCalls();
    c.wait();
    const double took = host->Elapsed() - start;
    EXPECT_GE(took, c.seconds - kTick);
    EXPECT_LT(took, c.seconds + 2 * kTick);
    EXPECT_LE(host->IdleCalls() - sleeps, 4);
  }
}

// The check itself: idle calls that never wait end the run, and so does polling with no idle
// call at all while the screen stands still.
TEST(IdleWaitsTest, TheScriptedHostStopsALoopThatNeverWaits) {
  for (bool pollOnly : {false, true}) {
    SCOPED_TRACE(pollOnly ? "polling only" : "idling for no time");
    ScriptedOptions options;
    options.zeroIdleLimit = 50;
    options.pollLimit = 500;
    H host(options);
    host.Attach();
    bool spun = false;
    try {
      HostInput input;
      for (int i = 0; i < 10000; ++i) {
        host.HostPollImpl(input);
        if (!pollOnly) host.HostIdleImpl(0.0);
      }
    } catch (const ScriptedExit& exit) {
      spun = exit.spinning;
    }
    EXPECT_TRUE(spun);
    EXPECT_FALSE(host.SpinReport().empty());
  }
}

}  // namespace
}  // namespace zanthe
