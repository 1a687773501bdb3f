// A save ended by SIGKILL leaves its temporary file behind; the next start removes it once it is
// a minute old, and leaves a fresh one and every other name alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace zanthe {
namespace {

using testing::TmuxSession;

void Age(const std::string& path, int age) {
  const timespec then{std::time(nullptr) - age, 0};
  const timespec times[2] = {then, then};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(StaleTemporaryFilesTest, TheGameRemovesAStaleTemporaryFileAtStartUp) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  dir.Write("VORLIN.TMP.k1LLed", " 0  0  0 \r\n 1  1 \r\n");
  dir.Write("VORLIN.SCR.Fresh9", " 1  2 ");
  dir.Write("VORLIN.TMP.not-ours", " 3 ");
  Age(dir.path() + "/VORLIN.TMP.k1LLed", 300);
  Age(dir.path() + "/VORLIN.TMP.not-ours", 300);
  // The shell traps Ctrl-C so that it lives on to report how the game ended.
  TmuxSession term(std::string("trap : INT; ") + ZANTHE_BINARY + " S", dir.path());
  ASSERT_TRUE(term.WaitFor("PRESS SPACE BAR TO BEGIN-")) << term.Capture();
  EXPECT_FALSE(dir.Exists("VORLIN.TMP.k1LLed"));
  EXPECT_TRUE(dir.Exists("VORLIN.SCR.Fresh9"));
  EXPECT_TRUE(dir.Exists("VORLIN.TMP.not-ours"));
  term.SendKeys("C-c");
  ASSERT_TRUE(term.WaitFor("EXITED=130")) << term.Capture();
  EXPECT_NE(dir.Read(".state/zanthe/zanthe.log")
                .find("zanthe: removed VORLIN.TMP.k1LLed, left by a save that did not finish"),
            std::string::npos);
}

}  // namespace
}  // namespace zanthe
