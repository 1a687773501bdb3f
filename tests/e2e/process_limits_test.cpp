// The game in a real terminal under limits the system sets on a process. Past a file-size limit
// a save fails as any failed save does and a log over the limit is left alone; under a limit on
// the address space, or asked for more threads than fit, the game starts and plays on the
// threads it could have.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scripted_host.h"
#include "support/setup_script.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "support/typist.h"

namespace zanthe {
namespace {

using H = ScriptedHost;
using testing::TmuxSession;

// A game on a 3 x 3 board left with F1 and Y at WHITE's first move, stored by the game itself
// (on the scripted host): VORLIN.SET, VORLIN.SCR and VORLIN.TMP.
void StoreAGame() {
  H host;
  testing::SetupAnswers answers;
  answers.boardRows = "3";
  answers.pieces = "";
  testing::StartGame(host, answers);
  host.OnScreen("YOUR MOVE?", {H::FKey(1)}).OnScreen("QUIT?", H::Keys("y"));
  ASSERT_EQ(host.Run("S"), 0) << host.Dump();
}

// The files in the directory that look like a state file's temporary file.
std::vector<std::string> TemporaryFiles(const testing::TempDir& dir) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("VORLIN.", 0) == 0 && name.size() > 11 && name[10] == '.') found.push_back(name);
  }
  return found;
}

// The command run in the terminal: the game under the limit, then whether the terminal was left
// in the shell's line mode, then the game's status for EXITED=.
std::string UnderLimit(const std::string& limit, const std::string& game) {
  return "prlimit " + limit + " " + game +
         "; s=$?; if stty -a | tr -s ' ;' '\\n\\n' | grep -qx -- -icanon;"
         " then echo TERMINAL-RAW; else echo TERMINAL-COOKED; fi; (exit $s)";
}

// Past a file-size limit: a saved game larger than the limit is not stored (the old one stays
// whole, no temporary file is left, the line is told once the terminal is given back, status
// 1); a log already larger than the limit takes no more lines and the game plays on.
TEST(ProcessLimitsTest, PastAFileSizeLimitASaveFailsAndTheLogIsLeftAlone) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* name;
    bool logOverTheLimit;
  };
  const Case cases[] = {{"the saved game over the limit", false}, {"the log over the limit", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    StoreAGame();
    const std::string saved = dir.Read("VORLIN.TMP");
    ASSERT_GT(saved.size(), 800U);
    // Half the saved game: the settings and the tally fit, the saved game does not. Or well
    // above all three, with the log already twice as large.
    const size_t limit = c.logOverTheLimit ? 4096 : saved.size() / 2;
    const std::string log(2 * 4096, 'x');
    std::filesystem::create_directories(dir.path() + "/.state/zanthe");
    if (c.logOverTheLimit) dir.Write(".state/zanthe/zanthe.log", log);

    TmuxSession term(UnderLimit("--fsize=" + std::to_string(limit), std::string(ZANTHE_BINARY)),
                     dir.path());
    ASSERT_TRUE(testing::Answer(term, "PRESS SPACE BAR TO BEGIN-", " ")) << term.Capture();
    testing::GameSetup resumed;
    resumed.rows = "";
    ASSERT_TRUE(testing::TypeSetup(term, resumed)) << term.Capture();
    ASSERT_TRUE(testing::Press(term, "YOUR MOVE?", "F1")) << term.Capture();
    ASSERT_TRUE(testing::Answer(term, "QUIT?", "y")) << term.Capture();
    ASSERT_TRUE(term.WaitFor("EXITED=")) << term.Capture();
    const std::string screen = term.Capture();
    EXPECT_NE(screen.find("TERMINAL-COOKED"), std::string::npos) << screen;
    EXPECT_EQ(term.Display("#{alternate_on}#{cursor_flag}"), "01");
    EXPECT_EQ(TemporaryFiles(dir), std::vector<std::string>{});
    EXPECT_TRUE(dir.Exists("VORLIN.SET"));
    EXPECT_TRUE(dir.Exists("VORLIN.SCR"));
    if (c.logOverTheLimit) {
      EXPECT_NE(screen.find("EXITED=0"), std::string::npos) << screen;
      EXPECT_EQ(screen.find("could not store"), std::string::npos) << screen;
      EXPECT_TRUE(dir.Exists("VORLIN.TMP"));
      EXPECT_EQ(dir.Read(".state/zanthe/zanthe.log"), log);
    } else {
      EXPECT_NE(screen.find("zanthe: could not store VORLIN.TMP: File too large\n"
                            "TERMINAL-COOKED\nEXITED=1"),
                std::string::npos)
          << screen;
      EXPECT_EQ(dir.Read("VORLIN.TMP"), saved);
    }
  }
}

// Under a limit on the address space that leaves room for some helper threads of the search
// but not for all, and with 256 threads asked for in 1 GB, the game starts, the computer moves,
// and F1 and Y store the game. The log says how many threads the search has.
TEST(ProcessLimitsTest, UnderAnAddressSpaceLimitTheGameStartsAndPlays) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* limit;
    const char* threads;
  };
  const Case cases[] = {{"--as=209715200", "15"}, {"--as=1073741824", "256"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    testing::TempDir dir;
    // WHITE at the keyboard, BLACK the computer, the shortest pause after its moves.
    dir.Write("VORLIN.SET", " 1  2  .1  1 \r\n 0 \r\n 7  4  2  3 \r\n");
    TmuxSession term(UnderLimit(c.limit, std::string(ZANTHE_PLAIN_BINARY) + " S"), dir.path(), 80,
                     25, std::string("ZANTHE_THREADS=") + c.threads);
    ASSERT_TRUE(testing::Answer(term, "PRESS SPACE BAR TO BEGIN-", " ")) << term.Capture();
    ASSERT_TRUE(testing::TypeSetup(term)) << term.Capture();
    ASSERT_TRUE(testing::Answer(term, "YOUR MOVE?", "22")) << term.Capture();
    ASSERT_TRUE(term.WaitFor("MOVE:    3")) << term.Capture();  // the computer has moved
    ASSERT_TRUE(testing::Press(term, "YOUR MOVE?", "F1")) << term.Capture();
    ASSERT_TRUE(testing::Answer(term, "QUIT?", "y")) << term.Capture();
    ASSERT_TRUE(term.WaitFor("EXITED=")) << term.Capture();
    EXPECT_NE(term.Capture().find("TERMINAL-COOKED\nEXITED=0"), std::string::npos)
        << term.Capture();
    EXPECT_TRUE(dir.Exists("VORLIN.TMP"));
    EXPECT_NE(dir.Read(".state/zanthe/zanthe.log")
                  .find(std::string(" of the ") + c.threads + " threads asked for: "),
              std::string::npos)
        << dir.Read(".state/zanthe/zanthe.log");
  }
}

}  // namespace
}  // namespace zanthe
