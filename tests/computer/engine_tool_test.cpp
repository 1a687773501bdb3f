// The zanthe-engine tool run as a program: the JSON line of an analysis, and bad input refused
// with one line on stderr and exit status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/usable_cpus.h"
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

// The tool with `arguments`, started through `prefix` if one is given (env, taskset).
ToolRun Engine(const std::string& arguments, const std::string& prefix = "") {
  testing::TempDir dir;
  std::string command = prefix + " '";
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

// The tool's own conventions: --help and --version on standard output with status 0, both
// spellings of an option's value, and every fault told in one line that names the program once.
TEST_F(EngineToolTest, ArgumentsAreReadAsDocumentedAndFaultsSayWhich) {
  struct Case {
    const char* arguments;
    int status;
    const char* out;  // the start of standard output
    const char* err;  // the whole of standard error
  };
  const char* const kDecision = "{\"move\":\"1,1\",\"score\":0,\"rootBest\":0,\"evals\":675,";
  const Case cases[] = {
      {"--help", 0, "Usage: zanthe-engine analyse --size N", ""},
      {"analyse --help", 0, "Usage: zanthe-engine analyse --size N", ""},
      {"--version", 0, "zanthe-engine " ZANTHE_VERSION "\n", ""},
      {"analyse --size=4 --pieces=7 --level=2 --moves=3,1", 0, kDecision, ""},
      {"analyse --level 2 --moves \"3,1\" --pieces 7 --size=4", 0, kDecision, ""},
      {"analyse --size 4 --pieces 7 --level 2 --moves 3,1 --threads 3", 0, kDecision, ""},
      {"analyse --size 4 --pieces 4 --level 1 --threads 0", 2, "",
       "zanthe-engine: --threads \"0\" is out of range (1 to 256)\n"},
      {"", 2, "", "zanthe-engine: no command given: analyse or bench (--help shows the usage)\n"},
      {"play", 2, "",
       "zanthe-engine: unknown command \"play\": analyse or bench (--help shows the usage)\n"},
      {"analyse --size 4 --size 4 --pieces 4 --level 1", 2, "",
       "zanthe-engine: --size given twice\n"},
      {"analyse --size 4 --pieces 4 --level 1 --level=2", 2, "",
       "zanthe-engine: --level given twice\n"},
      {"analyse --size 4 --pieces 4 --level 12345678901234567890", 2, "",
       "zanthe-engine: --level \"12345678901234567890\" is out of range (1 to 9)\n"},
      {"analyse --size 4 --pieces 4 --level -1", 2, "",
       "zanthe-engine: --level \"-1\" is out of range (1 to 9)\n"},
      {"analyse --size 4 --pieces 4 --level 10", 2, "",
       "zanthe-engine: --level \"10\" is out of range (1 to 9)\n"},
      {"analyse --size 4 --pieces 4 --level 0", 2, "",
       "zanthe-engine: --level \"0\" is out of range (1 to 9)\n"},
      {"analyse --size 4 --pieces 4 --level x", 2, "",
       "zanthe-engine: --level \"x\" is not a whole number\n"},
      {"analyse --size 4 --pieces 4 --level 2.5", 2, "",
       "zanthe-engine: --level \"2.5\" is not a whole number\n"},
      {"analyse --size= --pieces 4 --level 1", 2, "",
       "zanthe-engine: --size \"\" is not a whole number\n"},
      {"analyse --size 7 --pieces 7 --level 1", 2, "",
       "zanthe-engine: --size \"7\" is out of range (3 to 6)\n"},
      {"analyse --size 2 --pieces 2 --level 1", 2, "",
       "zanthe-engine: --size \"2\" is out of range (3 to 6)\n"},
      {"analyse --size 4 --pieces 3 --level 1", 2, "",
       "zanthe-engine: --pieces 3 is out of range (4 to 7 on a board of size 4)\n"},
      {"analyse --size 4 --pieces 8 --level 1", 2, "",
       "zanthe-engine: --pieces 8 is out of range (4 to 7 on a board of size 4)\n"},
      {"analyse --size 4 --pieces 4", 2, "", "zanthe-engine: analyse needs --level\n"},
      {"analyse --size 4 --pieces 4 --level 1 4", 2, "",
       "zanthe-engine: unexpected argument \"4\"\n"},
      {"bench extra", 2, "", "zanthe-engine: unexpected argument \"extra\"\n"},
      {"analyse --size 4 --pieces 4 --level 1 --depth 3", 2, "",
       "zanthe-engine: unknown option \"--depth\" for analyse\n"},
      {"bench --size 4", 2, "", "zanthe-engine: unknown option \"--size\" for bench\n"},
      {"analyse --size 4 --pieces 4 --level 1 --moves", 2, "",
       "zanthe-engine: --moves needs a value\n"},
      // Control characters of a value are escaped: the message stays one line.
      {"analyse --size \"$(printf '4\\n\\033[2J')\" --pieces 4 --level 1", 2, "",
       "zanthe-engine: --size \"4\\x0a\\x1b[2J\" is not a whole number\n"},
      {"analyse --size 4 --pieces 4 --level 1 --moves \"$(printf '1,1 2\\t\\r')\"", 2, "",
       "zanthe-engine: malformed move \"2\" in the move list (expected row,column)\n"},
      {"analyse --size 4 --pieces 4 --level 1 --moves \"$(printf '1,1 \\001x')\"", 2, "",
       "zanthe-engine: malformed move \"\\x01x\" in the move list (expected row,column)\n"},
  };
  for (const Case& c : cases) {
    const ToolRun r = Engine(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments;
    EXPECT_EQ(r.out.substr(0, std::string(c.out).size()), c.out) << c.arguments;
    if (c.status != 0) {
      EXPECT_EQ(r.out, "") << c.arguments;
    }
    EXPECT_EQ(r.err, c.err) << c.arguments;
  }
}

// Output that cannot be written, past a file-size limit here, ends the tool with status 1 and a
// line that says why: not by a signal, and not as a success.
TEST_F(EngineToolTest, OutputThatCannotBeWrittenIsAFailure) {
  testing::TempDir dir;
  const std::string command =
      "prlimit --fsize=100 '" + EngineBinary() + "' --help > out.txt 2> err.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw)) << raw;
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(dir.Read("err.txt"), "zanthe-engine: could not write the output: File too large\n");
  EXPECT_EQ(dir.Read("out.txt").size(), 100U);
}

// The benchmark's total of leaf evaluations, the engine's signature, is the same on one thread
// and on several.
TEST_F(EngineToolTest, BenchKeepsItsSignatureAtEveryThreadCount) {
  for (const char* threads : {"1", "2", "8"}) {
    const ToolRun r = Engine(std::string("bench --threads ") + threads);
    EXPECT_EQ(r.status, 0) << threads << ": " << r.err;
    const std::string total = "\nbench: 33255789 evaluations in ";
    EXPECT_NE(r.out.find(total), std::string::npos) << threads << " threads:\n" << r.out;
  }
}

// The bench line says how many threads searched and why: by default one for each CPU the
// process may use (two under a mask of two), else ZANTHE_THREADS or --threads; a bad
// ZANTHE_THREADS is bad input, as a bad --threads is.
TEST_F(EngineToolTest, BenchSaysHowManyThreadsSearchedAndWhy) {
  if (CgroupCpuQuota("/proc/self/cgroup", "/proc/self/mountinfo", "") == 1)
    GTEST_SKIP() << "a CPU quota of one CPU";
  struct Case {
    const char* prefix;
    const char* arguments;
    int status;
    const char* end;  // the end of standard output
    const char* err;
  };
  const Case cases[] = {
      {"taskset -c 0,1 env -u ZANTHE_THREADS", "bench", 0,
       " 2 threads (the CPUs this process may use)\n", ""},
      {"taskset -c 0,1 env ZANTHE_THREADS=3", "bench", 0, " 3 threads (ZANTHE_THREADS)\n", ""},
      {"env ZANTHE_THREADS=x", "bench --threads 1", 0, " 1 thread (--threads)\n", ""},
      {"env ZANTHE_THREADS=x", "bench", 2, "",
       "zanthe-engine: ZANTHE_THREADS \"x\" is not a whole number\n"},
      {"env ZANTHE_THREADS=257", "analyse --size 3 --pieces 3 --level 1", 2, "",
       "zanthe-engine: ZANTHE_THREADS \"257\" is out of range (1 to 256)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + " " + c.arguments);
    const ToolRun r = Engine(c.arguments, c.prefix);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    const std::string end = c.end;
    ASSERT_GE(r.out.size(), end.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end) << r.out;
    if (c.status == 0) {
      EXPECT_NE(r.out.find("\nbench: 33255789 evaluations in "), std::string::npos);
    }
  }
}

// The positions the game cannot go on from are refused with one line and status 2.
TEST_F(EngineToolTest, MoveListsThatAreNoPositionToDecideAreRefused) {
  const char* cases[] = {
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
  };
  for (const char* arguments : cases) {
    const ToolRun r = Engine(arguments);
    EXPECT_EQ(r.status, 2) << arguments;
    EXPECT_EQ(r.out, "") << arguments;
    ASSERT_FALSE(r.err.empty()) << arguments;
    EXPECT_EQ(r.err.rfind("zanthe-engine: ", 0), 0u) << arguments << ": " << r.err;
    EXPECT_EQ(r.err.find("zanthe-engine", 1), std::string::npos) << arguments << ": " << r.err;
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
