// The host is told of every state file the game stores or deletes, and only of those: a host
// that keeps the files elsewhere as well (the web page's storage) copies exactly what the game
// left on the disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "support/scripted_host.h"
#include "support/setup_script.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

using H = ScriptedHost;
using Names = std::vector<std::string>;

TEST(FilesStoredTest, TheHostHearsOfEachFileStoredOrDeletedAndOfNoFailedOne) {
  const struct {
    const char* what;
    std::function<void(const testing::TempDir&)> prepare;
    std::function<void(H&)> script;
    int exitCode;
    Names told;
  } cases[] = {
      {"a hang-up during a game: the game, the tally, the settings",
       [](const testing::TempDir&) {},
       [](H& h) {
         testing::StartGame(h);
         h.OnScreen("YOUR MOVE?", {H::HangUp()});
       },
       0,
       {"VORLIN.TMP", "VORLIN.SCR", "VORLIN.SET"}},
      {"a tally that cannot be stored is not told",
       [](const testing::TempDir& dir) {
         ASSERT_EQ(mkdir((dir.path() + "/VORLIN.SCR").c_str(), 0755), 0);
       },
       [](H& h) {
         testing::StartGame(h);
         h.OnScreen("YOUR MOVE?", {H::HangUp()});
       },
       1,
       {"VORLIN.TMP", "VORLIN.SET"}},
      {"an abandoned game: the tally and the saved game's deletion after it, both again at the "
       "quit",
       [](const testing::TempDir&) {},
       [](H& h) {
         testing::StartGame(h);
         h.OnScreen("YOUR MOVE?", H::Keys("!"))
             .OnScreen("ABORT GAME AND START ANOTHER (Y/N)? ", H::Keys("y"))
             .OnScreen("PRESS ANY KEY FOR NEXT GAME", {H::FKey(1)})
             .OnScreen("QUIT?", H::Keys("Y"));
       },
       0,
       {"VORLIN.SCR", "VORLIN.TMP", "VORLIN.TMP", "VORLIN.SCR", "VORLIN.SET"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    c.prepare(dir);
    H host;
    c.script(host);
    EXPECT_EQ(host.Run(""), c.exitCode) << host.Dump();
    EXPECT_TRUE(host.ScriptDone()) << host.Dump();
    EXPECT_EQ(host.StoredFiles(), c.told);
  }
}

}  // namespace
}  // namespace zanthe
