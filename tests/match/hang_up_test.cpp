// A hang-up (or a request to stop) reaches the program promptly wherever it waits, also in the
// waits that never look at the quit flag, and takes the orderly exit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/game_context.h"
#include "match/state_files.h"
#include "support/scripted_host.h"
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

std::function<bool(const H&)> Shows(const std::string& text) {
  return [text](const H& host) { return host.ScreenShows(text); };
}

TEST(HangUpWaitsTest, EveryWaitLeavesPromptlyAndOnlyAGameInProgressIsStored) {
  const struct {
    const char* where;
    std::function<void(H&)> reach;          // script steps up to the wait
    std::function<bool(const H&)> waiting;  // true while the program waits there
    bool stored;
  } cases[] = {
      {"title screen", [](H&) {}, Shows("PRESS SPACE BAR TO BEGIN-"), false},
      {"board size", [](H& h) { testing::StartGame(h, AnswersBefore(0)); },
       Shows("NO. OF BOARD ROWS"), false},
      {"pieces", [](H& h) { testing::StartGame(h, AnswersBefore(1)); }, Shows("NO. OF PIECES"),
       false},
      {"draw offers (yes/no)", [](H& h) { testing::StartGame(h, AnswersBefore(2)); },
       Shows("ALLOW COMPUTER"), false},
      {"home row", [](H& h) { testing::StartGame(h, AnswersBefore(3)); }, Shows("WHITE HOME ROW"),
       false},
      {"level", [](H& h) { testing::StartGame(h, AnswersBefore(4)); }, Shows("DIFFICULTY LEVEL"),
       false},
      {"move prompt", [](H& h) { testing::StartGame(h); }, Shows("YOUR MOVE?"), true},
      {"quit dialog during a game",
       [](H& h) {
         testing::StartGame(h);
         h.OnScreen("YOUR MOVE?", {H::FKey(1)});
       },
       Shows("QUIT?"), true},
      {"computer thinking",
       [](H& h) {
         testing::StartGame(h);
         h.OnScreen("YOUR MOVE?", H::Keys("14"));
       },
       [](const H&) {
         // The search runs: BLACK to move, no placement begun.
         return ctx.sideToMove == 2 && ctx.moveNumber == 2 && !ctx.match.moveInProgress;
       },
       true},
      {"resignation question",
       [](H& h) {
         testing::StartGame(h);
         h.OnScreen("YOUR MOVE?", H::Keys("R"));
       },
       Shows("RESIGN (Y/N)?"), true},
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
      host.When([&host, &c] { return c.waiting(host); }, 0.3, hangUps)
          .Check([] { return true; }, [&] { sentAt = host.Elapsed(); });
      ASSERT_EQ(host.Run(""), 0) << host.Dump();
      ASSERT_TRUE(host.ScriptDone()) << host.Dump();
      EXPECT_LT(host.Elapsed() - sentAt, 1.0);
      EXPECT_EQ(dir.Exists("VORLIN.TMP"), c.stored);
      EXPECT_TRUE(ctx.match.quitRequested);
      if (c.stored) {  // and what was stored is a whole, sound game
        ctx = GameContext{};
        LoadSavedGame();
        EXPECT_TRUE(ctx.match.resumedGame);
      }
    }
  }
}

}  // namespace
}  // namespace zanthe
