// The zanthe-engine tool run as a program: the JSON line of an analysis, and bad input refused
// with one line on stderr and exit status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace zanthe {
namespace {

std::string EngineBinary() {
  return ZANTHE_ENGINE_BINARY;
}

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

ToolRun Engine(const std::string& arguments) {
  testing::TempDir dir;
  std::string command = "'";
  command.append(EngineBinary()).append("' ").append(arguments).append(" > out.txt 2> err.txt");
  const int raw = std::system(command.c_str());
  ToolRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = dir.Read("out.txt");
  r.err = dir.Read("err.txt");
  return r;
}

class EngineToolTest : public ::testing::Test {};

TEST_F(EngineToolTest, AnalysePrintsTheDecisionAsOneJsonLine) {
  const ToolRun r = Engine("analyse --size 4 --pieces 7 --level 2 --moves \"3,1\"");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string expected =
      "{\"move\":\"1,1\",\"score\":0,\"rootBest\":0,\"evals\":675,\"iterations\":3,\"seconds\":";
  EXPECT_EQ(r.out.substr(0, expected.size()), expected) << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - 2), "}\n");
  // Without --moves the empty board is analysed.
  const ToolRun empty = Engine("analyse --size 3 --pieces 3 --level 1");
  const std::string first = "{\"move\":\"1,1\",\"score\":0,\"rootBest\":0,\"evals\":";
  EXPECT_EQ(empty.out.substr(0, first.size()), first) << empty.out;
}

TEST_F(EngineToolTest, BadInputIsRefusedWithOneLineAndStatusTwo) {
  const char* cases[] = {
      "analyse --size 7 --pieces 7 --level 1",
      "analyse --size 2 --pieces 2 --level 1",
      "analyse --size 4 --pieces 3 --level 1",
      "analyse --size 4 --pieces 8 --level 1",
      "analyse --size 4 --pieces 4 --level 0",
      "analyse --size 4 --pieces 4 --level 10",
      "analyse --size 4 --pieces 4 --level x",
      "analyse --size 4 --pieces 4",
      "analyse --size 4 --pieces 4 --level 1 --depth 3",
      "analyse --size 4 --pieces 4 --level 1 --moves",
      "analyse --size 4 --pieces 4 --level 1 --moves \"1,1 2\"",
      "analyse --size 4 --pieces 4 --level 1 --moves \"1;1\"",
      "analyse --size 4 --pieces 4 --level 1 --moves \"a,b\"",
      "analyse --size 4 --pieces 4 --level 1 --moves \"1,1,1\"",
      "analyse --size 4 --pieces 4 --level 1 --moves \"5,1\"",
      "analyse --size 4 --pieces 4 --level 1 --moves \"0,2\"",
      "analyse --size 4 --pieces 4 --level 1 --moves \"2,2 2,2\"",
      // WHITE completes row 1 with its third piece, and a move follows.
      "analyse --size 3 --pieces 3 --level 1 --moves \"1,1 2,1 1,2 2,2 1,3 3,3\"",
      // The last move completes the line: nothing is left to decide.
      "analyse --size 3 --pieces 3 --level 1 --moves \"1,1 2,1 1,2 2,2 1,3\"",
      "",
      "play",
  };
  for (const char* arguments : cases) {
    const ToolRun r = Engine(arguments);
    EXPECT_EQ(r.status, 2) << arguments;
    EXPECT_EQ(r.out, "") << arguments;
    ASSERT_FALSE(r.err.empty()) << arguments;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << arguments << ": " << r.err;
  }
}

TEST_F(EngineToolTest, ARemovalBeforeTheLineKeepsTheGameGoing) {
  // WHITE's fourth piece on 3 x 3 removes its first, (1, 1): row 1 is not complete.
  const ToolRun r =
      Engine("analyse --size 3 --pieces 3 --level 1 --moves \"1,1 3,1 1,2 3,2 2,2 2,3 1,3\"");
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace zanthe
