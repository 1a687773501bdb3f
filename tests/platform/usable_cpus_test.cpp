// The CPUs a process may use: the quota texts of both control-group versions, and the smallest
// quota on the path from the process's group up to its hierarchy's root, in a made-up tree.
#include "platform/usable_cpus.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>

#include <string>

#include "support/temp_dir.h"

namespace zanthe {
namespace {

TEST(UsableCpus, QuotaTextsGiveWholeCpusRoundedDown) {
  const struct {
    const char* text;
    int cpus;
  } cpuMax[] = {
      {"max 100000\n", 0},
      {"200000 100000\n", 2},
      {"150000 100000", 1},
      {"50000 100000\n", 1},
      {"1500000 100000", 15},
      {"max", 0},
      {"", 0},
      {"200000\n", 0},
      {"abc 100000", 0},
      {"200000 0", 0},
      {"-1 100000", 0},
      {"200000 100000 7", 0},
      {"  300000 100000  ", 3},
  };
  for (const auto& c : cpuMax) EXPECT_EQ(CpusOfCpuMax(c.text), c.cpus) << '"' << c.text << '"';
  const struct {
    const char* quota;
    const char* period;
    int cpus;
  } cfs[] = {
      {"-1\n", "100000\n", 0}, {"400000\n", "100000\n", 4}, {"50000", "100000", 1},
      {"x", "100000", 0},      {"200000", "0", 0},          {"200000", "", 0},
  };
  for (const auto& c : cfs) EXPECT_EQ(CpusOfCfsQuota(c.quota, c.period), c.cpus) << c.quota;
}

void MakeDirectories(const std::string& path) {
  for (size_t at = 1; at != std::string::npos; at = path.find('/', at + 1))
    mkdir(path.substr(0, at).c_str(), 0755);
  mkdir(path.c_str(), 0755);
}

// A tree of groups below the test's directory: /sys/fs/cgroup (v2) and /sys/fs/cgroup/cpu (v1),
// the process in /a/b/c of both, quotas set at some levels.
TEST(UsableCpus, TheSmallestQuotaOnTheGroupsPathCounts) {
  testing::TempDir dir;
  const std::string root = dir.path();
  const std::string v2 = root + "/sys/fs/cgroup/unified";
  const std::string v1 = root + "/sys/fs/cgroup/cpu,cpuacct";
  MakeDirectories(v2 + "/a/b/c");
  MakeDirectories(v1 + "/a/b/c");
  dir.Write("cgroup", "12:cpu,cpuacct:/a/b/c\n7:memory:/a\n0::/a/b/c\n");
  dir.Write("mountinfo",
            "36 27 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
            "42 36 0:42 / /sys/fs/cgroup/unified rw,relatime shared:3 - cgroup2 cgroup2 rw\n"
            "38 36 0:34 / /sys/fs/cgroup/cpu,cpuacct rw - cgroup cgroup rw,cpu,cpuacct\n"
            "39 36 0:35 / /sys/fs/cgroup/cpuset rw - cgroup cgroup rw,cpuset\n");
  const std::string cgroupFile = root + "/cgroup";
  const std::string mountinfoFile = root + "/mountinfo";
  const auto quota = [&] {
    return CgroupCpuQuota(cgroupFile.c_str(), mountinfoFile.c_str(), root.c_str());
  };
  const auto write = [&](const std::string& path, const std::string& text) {
    dir.Write(path.substr(root.size() + 1), text);
  };
  EXPECT_EQ(quota(), 0);  // no quota files at all
  write(v2 + "/a/b/c/cpu.max", "max 100000\n");
  write(v2 + "/a/cpu.max", "600000 100000\n");
  EXPECT_EQ(quota(), 6);  // a parent's quota holds below it
  write(v2 + "/a/b/cpu.max", "250000 100000\n");
  EXPECT_EQ(quota(), 2);  // the smallest on the path
  write(v1 + "/a/b/c/cpu.cfs_quota_us", "100000\n");
  write(v1 + "/a/b/c/cpu.cfs_period_us", "100000\n");
  EXPECT_EQ(quota(), 1);  // the v1 controller's, smaller
  write(v1 + "/a/b/c/cpu.cfs_quota_us", "-1\n");
  EXPECT_EQ(quota(), 2);
  // Without a group in v2, v1's counts alone, a quota set higher up included.
  dir.Write("cgroup", "12:cpu,cpuacct:/a/b/c\n");
  write(v1 + "/a/cpu.cfs_quota_us", "300000\n");
  write(v1 + "/a/cpu.cfs_period_us", "100000\n");
  EXPECT_EQ(quota(), 3);
  // Unreadable process files: no quota.
  EXPECT_EQ(CgroupCpuQuota((root + "/none").c_str(), mountinfoFile.c_str(), root.c_str()), 0);
}

// A mount whose root is a group (a container's view without its own namespace) and a mount
// point with a blank, written \040 in mountinfo.
TEST(UsableCpus, TheGroupIsFoundBelowAMountOfPartOfTheTree) {
  testing::TempDir dir;
  const std::string root = dir.path();
  MakeDirectories(root + "/sys/fs/my cgroup/job");
  dir.Write("cgroup", "0::/box/job\n");
  dir.Write("mountinfo", "42 36 0:42 /box /sys/fs/my\\040cgroup rw - cgroup2 cgroup2 rw\n");
  dir.Write("sys/fs/my cgroup/job/cpu.max", "400000 100000\n");
  EXPECT_EQ(CgroupCpuQuota((root + "/cgroup").c_str(), (root + "/mountinfo").c_str(), root.c_str()),
            4);
}

#if defined(__linux__)
// A thread kept off a processor may run on every other one the caller may use; where that would
// leave none, or the processor is not among them, on all of them.
TEST(UsableCpus, AThreadIsKeptOffOneProcessorOnly) {
  cpu_set_t own;
  ASSERT_EQ(sched_getaffinity(0, sizeof own, &own), 0);
  int first = -1;
  for (int cpu = 0; cpu < CPU_SETSIZE && first < 0; ++cpu) {
    if (CPU_ISSET(static_cast<size_t>(cpu), &own)) first = cpu;
  }
  ASSERT_GE(first, 0);
  const bool several = CPU_COUNT(&own) > 1;
  const struct {
    int cpu;
    bool keptOff;
  } cases[] = {{first, several}, {-1, false}, {CPU_SETSIZE, false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(RunOffCpu(pthread_self(), c.cpu)) << c.cpu;
    cpu_set_t now;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof now, &now), 0);
    cpu_set_t expected = own;
    if (c.keptOff) CPU_CLR(static_cast<size_t>(c.cpu), &expected);
    EXPECT_TRUE(CPU_EQUAL(&now, &expected)) << c.cpu;
    ASSERT_EQ(sched_setaffinity(0, sizeof own, &own), 0);
  }
  EXPECT_GE(CurrentCpu(), 0);
}
#endif

}  // namespace
}  // namespace zanthe
