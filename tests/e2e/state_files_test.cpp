// The state files in a real terminal: a file that cannot be stored is named on the terminal once
// it has been given back, with exit status 1; an installation moved as a whole finds its help.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "support/typist.h"

namespace zanthe {
namespace {

using testing::Think;
using testing::TmuxSession;

std::string Environment(const testing::TempDir& dir) {
  return "XDG_STATE_HOME=" + dir.path() + "/state";
}

// Starts a 3 x 3 game, then leaves it with F1 and Y.
void PlayAndQuit(const TmuxSession& term) {
  ASSERT_TRUE(testing::Answer(term, "PRESS SPACE BAR TO BEGIN-", " ")) << term.Capture();
  ASSERT_TRUE(testing::TypeSetup(term)) << term.Capture();
  ASSERT_TRUE(testing::Press(term, "YOUR MOVE?", "F1")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "QUIT?", "y")) << term.Capture();
}

TEST(StateFilesTest, AStateFileThatIsADirectoryIsNamedAtExit) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  ASSERT_EQ(mkdir((dir.path() + "/VORLIN.SCR").c_str(), 0700), 0);
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path(), 80, 25, Environment(dir));
  PlayAndQuit(term);
  ASSERT_TRUE(term.WaitFor("EXITED=1")) << term.Capture();
  const std::string screen = term.Capture();
  EXPECT_NE(screen.find("zanthe: could not store VORLIN.SCR: Is a directory\nEXITED=1"),
            std::string::npos)
      << screen;
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/VORLIN.SCR"));
  // The other files were stored, and the failure is in the log as well.
  EXPECT_TRUE(dir.Exists("VORLIN.SET"));
  EXPECT_TRUE(dir.Exists("VORLIN.TMP"));
  EXPECT_NE(dir.Read("state/zanthe/zanthe.log").find("could not store VORLIN.SCR"),
            std::string::npos);
}

TEST(StateFilesTest, AMovedInstallationFindsItsHelpBesideTheProgram) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir.path() + "/moved/bin");
  fs::create_directories(dir.path() + "/moved/share/zanthe");
  fs::create_directories(dir.path() + "/play");
  fs::copy_file(ZANTHE_BINARY, dir.path() + "/moved/bin/zanthe");
  std::ofstream(dir.path() + "/moved/share/zanthe/VORLIN.DOC") << "FROM THE MOVED INSTALLATION\r\n";
  TmuxSession term(dir.path() + "/moved/bin/zanthe S", dir.path() + "/play", 80, 25,
                   Environment(dir));
  ASSERT_TRUE(testing::Answer(term, "PRESS SPACE BAR TO BEGIN-", " ")) << term.Capture();
  ASSERT_TRUE(testing::TypeSetup(term)) << term.Capture();
  ASSERT_TRUE(testing::Press(term, "YOUR MOVE?", "F5")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("FROM THE MOVED INSTALLATION")) << term.Capture();
  testing::PressEscape(term);
  ASSERT_TRUE(testing::Press(term, "YOUR MOVE?", "F1")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "QUIT?", "y")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
}

// SIGTERM while the end of a game is announced: the game counts in the stored tally and does
// not come back.
TEST(StateFilesTest, SigtermDuringTheAnnouncementCountsTheGame) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  // Both sides at the keyboard, a pause of five seconds after the announcement.
  dir.Write("VORLIN.SET", " 1  1  5  1 \r\n 0 \r\n 7  4  2  3 \r\n");
  dir.Write("VORLIN.SCR", " 4  5  6 \r\n");
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path(), 80, 25, Environment(dir));
  ASSERT_TRUE(testing::Answer(term, "PRESS SPACE BAR TO BEGIN-", " ")) << term.Capture();
  ASSERT_TRUE(testing::TypeSetup(term)) << term.Capture();
  // WHITE fills the top row of the 3 x 3 board.
  const char* moves[][2] = {{"MOVE:    1", "11"},
                            {"MOVE:    2", "21"},
                            {"MOVE:    3", "12"},
                            {"MOVE:    4", "22"},
                            {"MOVE:    5", "13"}};
  for (const auto& m : moves) {
    ASSERT_TRUE(term.WaitFor(m[0])) << term.Capture();
    ASSERT_TRUE(testing::Answer(term, "YOUR MOVE?", m[1])) << term.Capture();
  }
  ASSERT_TRUE(term.WaitFor("WHITE WINS GAME NUMBER 1")) << term.Capture();
  const std::string pane = term.Display("#{pane_pid}");
  const std::string game = testing::Shell("pgrep -P " + pane + " | head -1");
  ASSERT_FALSE(game.empty());
  testing::Shell("kill -TERM " + game);
  ASSERT_TRUE(term.WaitFor("EXITED=")) << term.Capture();
  EXPECT_EQ(dir.Read("VORLIN.SCR"), " 4             6             6 \r\n");
  EXPECT_FALSE(dir.Exists("VORLIN.TMP"));
}

}  // namespace
}  // namespace zanthe
