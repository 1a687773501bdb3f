// How many processors this process may use: those of its affinity mask (taskset, a container's
// cpuset), at most as many as the CPU quota of its control group lets it keep busy.
#pragma once

#include <pthread.h>

#include <string_view>

namespace zanthe {

// What limits the number.
enum class CpuLimit : unsigned char {
  kAffinity,  // the processors the process may run on
  kQuota,     // its control group's CPU quota, which allows fewer
};

struct UsableCpus {
  int cpus = 1;
  CpuLimit limit = CpuLimit::kAffinity;
};

UsableCpus CpusThisProcessMayUse();

// The processor the calling thread runs on; -1 where that cannot be told.
int CurrentCpu();
// Lets `thread` run on the processors the calling thread may use but `cpu`, where that leaves
// one; otherwise on all of them. False where the system sets no such thing.
bool RunOffCpu(pthread_t thread, int cpu);

// The whole processors a quota lets a process keep busy, rounded down but at least 1; 0 where
// the text sets no quota or is not one. From cgroup v2's cpu.max ("max 100000", "200000 100000"),
// and from cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us (a quota of -1 is none).
int CpusOfCpuMax(std::string_view text);
int CpusOfCfsQuota(std::string_view quota, std::string_view period);

// The smallest quota on the path of the process's control groups, from the group up to the
// root of its hierarchy, in cgroup v2 and in v1's cpu controller; 0 for none. The texts of
// /proc/self/cgroup and /proc/self/mountinfo are read from the files named, and the groups'
// files below `root` ("" for the real ones).
int CgroupCpuQuota(const char* cgroupFile, const char* mountinfoFile, const char* root);

}  // namespace zanthe
