// A hang-up (or a request to stop) reaches the program promptly wherever it waits, also in the
// waits that never look at the quit flag, and takes the orderly exit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "match/game_context.h"
#include "platform/scripted_host.h"
#include "support/setup_script.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

using H = ScriptedHost;
using testing::SetupAnswers;

// The answers up to (not including) the question where the hang-up comes.
SetupAnswers AnswersBefore(int questions) {
  SetupAnswers a;
  if (questions < 1) a.boardRows = "";
  if (questions < 2) a.pieces = "";
  if (questions < 3) a.draws = "";
  if (questions < 4) a.homeRow = "";
  if (questions < 5) a.level = "";
  return a;
}

TEST(HangUpWaitsTest, EveryWaitLeavesPromptlyAndOnlyAGameInProgressIsStored) {
  const struct {
    const char* where;
    std::function<void(H&)> reach;  // script steps up to the wait
    const char* shows;              // the wait's text on the screen
    bool stored;
  } cases[] = {
      {"title screen", [](H&) {}, "PRESS SPACE BAR TO BEGIN-", false},
      {"board size", [](H& h) { testing::StartGame(h, AnswersBefore(0)); }, "NO. OF BOARD ROWS",
       false},
      {"pieces", [](H& h) { testing::StartGame(h, AnswersBefore(1)); }, "NO. OF PIECES", false},
      {"draw offers (yes/no)", [](H& h) { testing::StartGame(h, AnswersBefore(2)); },
       "ALLOW COMPUTER", false},
      {"home row", [](H& h) { testing::StartGame(h, AnswersBefore(3)); }, "WHITE HOME ROW", false},
      {"level", [](H& h) { testing::StartGame(h, AnswersBefore(4)); }, "DIFFICULTY LEVEL", false},
      {"move prompt", [](H& h) { testing::StartGame(h); }, "YOUR MOVE?", true},
      {"quit dialog during a game",
       [](H& h) {
         testing::StartGame(h);
         h.OnScreen("YOUR MOVE?", {H::FKey(1)});
       },
       "QUIT?", true},
      {"resignation question",
       [](H& h) {
         testing::StartGame(h);
         h.OnScreen("YOUR MOVE?", H::Keys("R"));
       },
       "RESIGN (Y/N)?", true},
  };
  for (const auto& c : cases) {
    for (int signals : {1, 2}) {
      SCOPED_TRACE(std::string(c.where) + (signals == 2 ? ", signal repeated" : ""));
      testing::TempDir dir;
      ScriptedOptions o;
      o.timeLimit = 300;
      H host(o);
      c.reach(host);
      double sentAt = 0;
      std::vector<HostInput> hangUps(static_cast<size_t>(signals), H::HangUp());
      host.OnScreen(c.shows, hangUps).Check([] { return true; }, [&] { sentAt = host.Elapsed(); });
      ASSERT_EQ(host.Run(""), 0) << host.Dump();
      ASSERT_TRUE(host.ScriptDone()) << host.Dump();
      EXPECT_LT(host.Elapsed() - sentAt, 1.0);
      EXPECT_EQ(dir.Exists("VORLIN.TMP"), c.stored);
      EXPECT_TRUE(ctx.quitRequested);
    }
  }
}

}  // namespace
}  // namespace zanthe
