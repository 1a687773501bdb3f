// Every wait of the program lets the host idle: the scripted host stops a run as spinning when a
// waiting loop polls over and over or idles without waiting (Run returns -2).
#include <gtest/gtest.h>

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
