// Leaving during a game in a real terminal (closing the window, Ctrl-C, F1 and Y) stores it, and
// the next start resumes it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game/game_context.h"
#include "match/state_files.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "support/typist.h"

namespace zanthe {
namespace {

using testing::Think;
using testing::TmuxSession;

bool AppearsWithin(const testing::TempDir& dir, const std::string& name, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (dir.Exists(name)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Starts a game on a 4 x 4 board and plays WHITE's first move.
void StartAndMove(TmuxSession& term) {
  ASSERT_TRUE(testing::Answer(term, "PRESS SPACE BAR TO BEGIN-", " ")) << term.Capture();
  ASSERT_TRUE(testing::TypeSetup(term, {"4", "5", "n", "1", "1"})) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "YOUR MOVE?", "14")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("MOVE:    3")) << term.Capture();
}

// The lines of a text file, each without its carriage return and line feed; a line that lacks
// them is returned with a marker so that a comparison fails.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A second start in the same directory takes up the stored game: no board questions, the same
// move and round, WHITE to move; then it leaves again with F1 and Y.
void ResumeTheStoredGame(const testing::TempDir& dir) {
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path());
  ASSERT_TRUE(term.WaitFor("PRESS SPACE BAR TO BEGIN-")) << term.Capture();
  Think();
  term.SendLiteral(" ");
  ASSERT_TRUE(term.WaitFor("ALLOW COMPUTER TO OFFER DRAWS")) << term.Capture();
  EXPECT_EQ(term.Capture().find("NO. OF BOARD ROWS"), std::string::npos);
  const char* steps[][2] = {
      {"ALLOW COMPUTER", "n"}, {"HOME ROW AT TOP", "1"}, {"DIFFICULTY LEVEL", "1"}};
  for (const auto& step : steps) {
    ASSERT_TRUE(term.WaitFor(step[0])) << term.Capture();
    Think();
    term.SendLiteral(step[1]);
  }
  ASSERT_TRUE(term.WaitFor("GAME:    1  ROUND:    2  MOVE:    3")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  Think();
  term.SendKeys("F1");
  ASSERT_TRUE(term.WaitFor("QUIT?")) << term.Capture();
  Think();
  term.SendLiteral("y");
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
}

TEST(LeaveAndResumeTest, ClosingTheTerminalOrCtrlCStoresTheGameAndTheNextStartResumesIt) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  for (bool close : {true, false}) {
    SCOPED_TRACE(close ? "terminal closed" : "Ctrl-C");
    testing::TempDir dir;
    {
      // The shell traps Ctrl-C so that it lives on to report how the game ended.
      TmuxSession term(std::string("trap : INT; ") + ZANTHE_BINARY + " S", dir.path());
      StartAndMove(term);
      Think();
      if (close) {
        term.Kill();
      } else {
        term.SendKeys("C-c");
        // The game ends by the signal once it is stored, as a shell expects: 128 + SIGINT.
        EXPECT_TRUE(term.WaitFor("EXITED=130")) << term.Capture();
      }
      ASSERT_TRUE(AppearsWithin(dir, "VORLIN.TMP", 5));
      EXPECT_TRUE(AppearsWithin(dir, "VORLIN.SET", 2));
      EXPECT_TRUE(AppearsWithin(dir, "VORLIN.SCR", 2));
    }
    // The stored game in its layout: WHITE to move at move 3 of round 2 on the 4 x 4 board with
    // five pieces; five board lines, the reserved line, the history slot, ten history boards, two
    // queues and the draw line.
    std::vector<std::string> lines = Lines(dir.Read("VORLIN.TMP"));
    ASSERT_EQ(lines.size(), 24u) << dir.Read("VORLIN.TMP");
    EXPECT_EQ(lines[1], " 1             1 ");
    EXPECT_EQ(lines[2], " 3             2             4             5 ");
    EXPECT_EQ(lines[3], " 4             4 ");
    EXPECT_EQ(lines[9], " 1  0  0  0  0  0 ");
    EXPECT_EQ(lines[23], " 0             0             0             0             0 ");
    // A whole game, with WHITE's move and the computer's reply, WHITE to move.
    ctx = GameContext{};
    LoadSavedGame();
    EXPECT_TRUE(ctx.match.resumedGame);
    EXPECT_EQ(ctx.gameBoard.cell[1][4], -1);
    EXPECT_EQ(ctx.gameBoard.cell[0][2], 1);
    EXPECT_EQ(ctx.sideToMove, 1);
    ResumeTheStoredGame(dir);
  }
}

TEST(LeaveAndResumeTest, QuitThenTheNextStartResumesWithoutTheBoardQuestions) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  {
    TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path());
    StartAndMove(term);
    Think();
    term.SendKeys("F1");
    ASSERT_TRUE(term.WaitFor("QUIT?")) << term.Capture();
    Think();
    term.SendLiteral("y");
    ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
  }
  ResumeTheStoredGame(dir);
}

}  // namespace
}  // namespace zanthe
