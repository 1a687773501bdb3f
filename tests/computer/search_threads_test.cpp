// Starting the search's helper threads when the system cannot give all of them: those it gives
// search, the rest are not started, the log says so once, and the results are those of one
// thread. Run as the real engine tool under address-space limits, and with thread creation
// failing in the test's own process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "computer/parallel_search.h"
#include "engine_fixture.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

// Creates the first `allowedThreads` threads, then fails as pthread_create does when the system
// has no more to give.
int allowedThreads = 0;
int FailingAfterSome(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                     void* argument) {
  if (allowedThreads == 0) return EAGAIN;
  --allowedThreads;
  return pthread_create(thread, attributes, start, argument);
}

struct Position {
  int n;
  int limit;
  int level;
  const char* moves;
};
constexpr Position kPositions[] = {
    {4, 6, 5, ""}, {5, 8, 3, "3,3 2,2"}, {6, 10, 2, "1,1 6,6 2,2"}, {4, 7, 6, "1,1 2,2 1,2"}};

std::vector<reference::Decision> DecideAll() {
  std::vector<reference::Decision> decisions;
  for (const Position& p : kPositions) {
    testing::SetUpGame(p.n, p.limit, testing::ParseMoves(p.moves));
    decisions.push_back(testing::FastDecide(p.level));
  }
  return decisions;
}

bool Same(const reference::Decision& a, const reference::Decision& b) {
  return a.kind == b.kind && a.row == b.row && a.col == b.col && a.score == b.score &&
         a.rootBest == b.rootBest && a.evals == b.evals && a.iterations == b.iterations &&
         a.polls == b.polls && a.commits == b.commits;
}

TEST(SearchThreadsTest, ThreadsThatCannotBeCreatedAreLeftOutAndTheLogSaysSoOnce) {
  SetSearchThreads(1);
  const std::vector<reference::Decision> alone = DecideAll();
  // Every iteration shares, and the nodes wait for the helpers to take their queued moves: a
  // helper counted but never started would keep them waiting for ever.
  const uint64_t threshold = SharingThreshold();
  SetSharingThreshold(0);
  SetWaitsForQueuedMoves(true);
  struct Case {
    int asked;
    int created;
    const char* logged;
  };
  const Case cases[] = {
      {8, 3, "zanthe: the search runs on 4 of the 8 threads asked for: "},
      {4, 0, "zanthe: the search runs on 1 of the 4 threads asked for: "},
      {3, 2, nullptr},  // all of them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    allowedThreads = c.created;
    SetThreadCreate(FailingAfterSome);
    ::testing::internal::CaptureStderr();
    SetSearchThreads(c.asked);
    SetSearchThreads(c.asked);  // asked again: nothing changes, nothing more is said
    const std::string log = ::testing::internal::GetCapturedStderr();
    SetThreadCreate(pthread_create);
    EXPECT_EQ(SearchThreadCount(), c.created + 1);
    if (c.logged == nullptr) {
      EXPECT_EQ(log, "");
    } else {
      EXPECT_NE(log.find(std::string(c.logged) + std::strerror(EAGAIN) + "\n"), std::string::npos)
          << log;
      EXPECT_EQ(log.find('\n'), log.size() - 1) << log;  // one line
    }
    const uint64_t takenBefore = ChildrenTaken(1);
    const std::vector<reference::Decision> shared = DecideAll();
    for (size_t i = 0; i < shared.size(); ++i) EXPECT_TRUE(Same(shared[i], alone[i])) << i;
    if (c.created > 0) {
      EXPECT_GT(ChildrenTaken(1), takenBefore);  // the helpers it has do search
    }
  }
  SetWaitsForQueuedMoves(false);
  SetSharingThreshold(threshold);
  SetSearchThreads(1);
}

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The engine tool built without the sanitizers, whose shadow memory fits under no limit on the
// address space, run under `limit` with `environment`.
ToolRun PlainEngine(const std::string& environment, const std::string& limit,
                    const std::string& arguments) {
  testing::TempDir dir;
  const std::string command = environment + " prlimit " + limit + " '" +
                              ZANTHE_PLAIN_ENGINE_BINARY + "' " + arguments +
                              " > out.txt 2> err.txt";
  const int raw = std::system(command.c_str());
  ToolRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = dir.Read("out.txt");
  r.err = dir.Read("err.txt");
  return r;
}

// The decision without its time.
std::string WithoutSeconds(const std::string& json) {
  return json.substr(0, json.find("\"seconds\":"));
}

// Under address-space limits from 40 MB up, and with 256 threads asked for in 1 GB, the tool
// decides as it does on one thread, and says on stderr how many threads it has.
TEST(SearchThreadsTest, TheEngineToolUnderAnAddressSpaceLimitDecidesAsOnOneThread) {
  const std::string position = "analyse --size 5 --pieces 11 --level 6 --moves \"3,3 2,2\"";
  const ToolRun alone = PlainEngine("", "--as=unlimited", position + " --threads 1");
  ASSERT_EQ(alone.status, 0) << alone.err;
  ASSERT_EQ(alone.err, "");
  struct Case {
    const char* environment;
    const char* limit;
    const char* logged;
  };
  const Case cases[] = {
      {"ZANTHE_THREADS=15", "--as=41943040", "of the 15 threads asked for: "},
      {"ZANTHE_THREADS=15", "--as=209715200", "of the 15 threads asked for: "},
      {"ZANTHE_THREADS=256", "--as=1073741824", "of the 256 threads asked for: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    const ToolRun r = PlainEngine(c.environment, c.limit, position);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(WithoutSeconds(r.out), WithoutSeconds(alone.out));
    EXPECT_NE(r.err.find(c.logged), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace zanthe
