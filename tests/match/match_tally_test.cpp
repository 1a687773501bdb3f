// The match tally across runs: counted after each game, saved at once, and held at 32767.
#include <gtest/gtest.h>

#include "game/game_context.h"
#include "support/scripted_host.h"
#include "support/setup_script.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

using H = ScriptedHost;

TEST(MatchTallyTest, AWinIsCountedAndSavedAndTheCountStopsAt32767) {
  const struct {
    const char* stored;
    int whiteWins;
    const char* saved;
  } cases[] = {
      {" 4  5  6 \r\n", 6, " 4             6             6 \r\n"},
      {" 0  32767  0 \r\n", 32767, " 0             32767         0 \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    testing::TempDir dir;
    dir.Write("VORLIN.SCR", c.stored);
    ScriptedOptions o;
    o.timeLimit = 900;
    H host(o);
    testing::StartGame(host);
    // Both at the keyboard: WHITE fills column 4 while BLACK fills row 1 from the left.
    dir.Write("VORLIN.SET", " 1  1  1  1 \r\n 0 \r\n 7  4  2  3 \r\n");
    for (const char* move : {"14", "11", "24", "12", "34", "13", "44"})
      host.OnText(move[1] == '4' ? 7 : 20, 29, "YOUR MOVE?  ", H::Keys(move));
    std::string afterGame;
    host.Check([&host] { return host.ScreenShows("PRESS ANY KEY FOR NEXT GAME"); },
               [&] { afterGame = dir.Read("VORLIN.SCR"); })
        .OnScreen("PRESS ANY KEY FOR NEXT GAME", {H::FKey(1)})
        .OnScreen("QUIT?", H::Keys("Y"));
    ASSERT_EQ(host.Run(""), 0) << host.Dump();
    ASSERT_TRUE(host.ScriptDone()) << host.Dump();
    EXPECT_EQ(ctx.match.tally[1], c.whiteWins);
    EXPECT_EQ(afterGame, c.saved);  // written when the game ended, not only at exit
    EXPECT_EQ(dir.Read("VORLIN.SCR"), c.saved);
  }
}

// Once the winning move is made the result counts: a stop from outside at any point of the
// announcement stores the tally with this game in it, and the finished game is not kept.
TEST(MatchTallyTest, AStopDuringTheAnnouncementStillCountsTheGame) {
  for (double after : {0.0, 0.4, 0.9}) {
    SCOPED_TRACE(after);
    testing::TempDir dir;
    dir.Write("VORLIN.SCR", " 4  5  6 \r\n");
    dir.Write("VORLIN.SET", " 1  1  1  1 \r\n 0 \r\n 7  4  2  3 \r\n");
    ScriptedOptions o;
    o.timeLimit = 900;
    H host(o);
    testing::StartGame(host);
    for (const char* move : {"14", "11", "24", "12", "34", "13", "44"})
      host.OnText(move[1] == '4' ? 7 : 20, 29, "YOUR MOVE?  ", H::Keys(move));
    host.When([&host] { return host.ScreenShows("WHITE WINS GAME NUMBER 1"); }, after,
              {H::Interrupt()});
    ASSERT_EQ(host.Run(""), 0) << host.Dump();
    ASSERT_TRUE(host.ScriptDone()) << host.Dump();
    EXPECT_FALSE(host.ScreenShows("PRESS ANY KEY FOR NEXT GAME")) << host.Dump();
    EXPECT_EQ(dir.Read("VORLIN.SCR"), " 4             6             6 \r\n");
    EXPECT_FALSE(dir.Exists("VORLIN.TMP"));
  }
}

}  // namespace
}  // namespace zanthe
