// The real binary's command line: help and version on standard output, an unknown option
// refused in one line on standard error with status 2, before any terminal or window is touched.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace zanthe {
namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the game with `arguments` (shell words), standard input not a terminal and no display,
// so that a word taken as a start of the game would end at once with status 1.
Outcome RunGame(const testing::TempDir& dir, const std::string& arguments) {
  const std::string command = "cd '" + dir.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                              ZANTHE_BINARY + " " + arguments + " </dev/null >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  Outcome outcome;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = dir.Read("out.txt");
  outcome.err = dir.Read("err.txt");
  return outcome;
}

TEST(ProgramWordsTest, HelpAndVersionAnswerOnStandardOutput) {
  testing::TempDir dir;
  for (const char* word : {"-h", "--help", "ms --help"}) {
    SCOPED_TRACE(word);
    const Outcome help = RunGame(dir, word);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: zanthe [options] [letters]\n", 0), 0u) << help.out;
    for (const char* option : {"--show-next", "--window", "--desktop", "--version"})
      EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(help.err, "");
  }
  for (const char* word : {"-V", "--version"}) {
    SCOPED_TRACE(word);
    const Outcome version = RunGame(dir, word);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "zanthe " ZANTHE_VERSION "\n");
    EXPECT_EQ(version.err, "");
  }
}

TEST(ProgramWordsTest, AnUnknownOptionIsRefusedWithStatusTwo) {
  testing::TempDir dir;
  const Outcome refused = RunGame(dir, "--mouse");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "zanthe: unknown option \"--mouse\" (letters: D M C S; see zanthe --help)\n");
  // Words of letters and known options go on to start the game, which finds no terminal here.
  const Outcome started = RunGame(dir, "ms --show-next");
  EXPECT_EQ(started.status, 1);
  EXPECT_EQ(started.err.rfind("zanthe: standard input and output must both be a terminal", 0), 0u)
      << started.err;
}

}  // namespace
}  // namespace zanthe
