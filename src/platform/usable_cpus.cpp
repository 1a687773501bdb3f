/*
 * Works out how many CPUs this process can keep busy, and steers a thread away from a given CPU.
 * CpusThisProcessMayUse starts from the hardware count, prefers the affinity mask's count and
 * lowers that to the cgroup quota when the quota is smaller. For each of the two kinds of
 * hierarchy, CgroupCpuQuota finds the mount and the process's group, then reads the quota files
 * from that group's directory up to the mount point and keeps the smallest. Throughout, a quota of
 * 0 means none, and a file that cannot be read or understood counts as none.
 */
#include "platform/usable_cpus.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace zanthe {

namespace {

constexpr size_t kPathBytes = 4096;
constexpr size_t kLineBytes = 4096;

// The result is a view into the caller's buffer and is valid only as long as that is. A line feed
// is dropped at the back only, where fgets leaves it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

// A whole decimal number, the text and nothing else; false otherwise.
bool WholeNumber(std::string_view text, long long& value) {
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and reports overflow as an error, but it does accept a minus sign,
  // so callers must expect negative values.
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && at == end;
}

// The CPUs `quota` microseconds in every `period` keep busy.
int CpusOfQuota(long long quota, long long period) {
  constexpr long long kMostCpus = 1LL << 20;  // far beyond any machine; keeps the count an int
  if (quota <= 0 || period <= 0) return 0;
  const long long cpus = quota / period;
  // Rounds down, but never to 0, which would read as no quota: 250000 in 100000 gives 2, 50000 in
  // 100000 gives 1.
  return cpus < 1 ? 1 : static_cast<int>(cpus > kMostCpus ? kMostCpus : cpus);
}

// The first line of a small file, without its line end; false if it cannot be read.
bool FirstLine(const char* path, char* line, size_t size) {
  std::FILE* file = std::fopen(path, "re");
  if (file == nullptr) return false;
  // The line feed stays in the buffer, and the parsers trim it. An empty file counts as
  // unreadable, since fgets then returns null.
  const bool read = std::fgets(line, static_cast<int>(size), file) != nullptr;
  std::fclose(file);
  return read;
}

bool IsOctal(char ch) {
  return ch >= '0' && ch <= '7';
}

// Appends `text` to the path, mountinfo's octal escapes (\040 for a blank) decoded; false when
// it does not fit.
bool Append(char* path, std::string_view text) {
  // `path` must already be terminated and have room for kPathBytes.
  size_t used = std::strlen(path);
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\\' && i + 3 < text.size() && IsOctal(text[i + 1]) && IsOctal(text[i + 2]) &&
        IsOctal(text[i + 3])) {
      constexpr int kBase = 8;
      // For \040 this is (0 * 8 + 4) * 8 + 0 = 32, a blank.
      ch = static_cast<char>(((text[i + 1] - '0') * kBase + (text[i + 2] - '0')) * kBase +
                             (text[i + 3] - '0'));
      i += 3;
    }
    // One byte is kept for the terminator. After a failure the path may have lost its old
    // terminator, so a caller must drop the path or cut it back to its earlier length.
    if (used + 1 >= kPathBytes) return false;
    path[used++] = ch;
  }
  path[used] = '\0';
  return true;
}

// Whether `item` is one of the comma-separated items of `list`.
bool ListHas(std::string_view list, std::string_view item) {
  while (!list.empty()) {
    const size_t comma = list.find(',');
    // Whole items are compared, so "cpu" is found in "cpu,cpuacct" but not in "cpuset".
    if (list.substr(0, comma) == item) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// The `n`th blank-separated field of a line (0 first); empty past the last.
std::string_view Field(std::string_view line, int n) {
  for (;;) {
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    const size_t blank = line.find(' ');
    if (n == 0) return line.substr(0, blank);
    if (blank == std::string_view::npos) return {};
    // The separator itself stays in front and is skipped on the next round, so a run of blanks
    // counts as one.
    line.remove_prefix(blank);
    --n;
  }
}

enum class Hierarchy : unsigned char { kUnified, kCpuController };

// Where a hierarchy is mounted: its mount point and the group its root shows, from mountinfo.
bool FindMount(const char* mountinfoFile, Hierarchy hierarchy, char* mountPoint, char* mountRoot) {
  std::FILE* file = std::fopen(mountinfoFile, "re");
  if (file == nullptr) return false;
  char text[kLineBytes];
  bool found = false;
  while (!found && std::fgets(text, sizeof text, file) != nullptr) {
    const std::string_view line = Trimmed(text);
    // The number of optional fields before the dash varies, so the type and the options are
    // counted from the dash, while the root and the mount point have fixed places at the front of
    // the line.
    const size_t dash = line.find(" - ");
    if (dash == std::string_view::npos) continue;
    const std::string_view after = line.substr(dash + 3);
    const std::string_view type = Field(after, 0);
    found = hierarchy == Hierarchy::kUnified ? type == "cgroup2"
                                             : type == "cgroup" && ListHas(Field(after, 2), "cpu");
    if (found) {
      mountPoint[0] = mountRoot[0] = '\0';
      // If either path does not fit, the search goes on with the next line.
      found = Append(mountPoint, Field(line, 4)) && Append(mountRoot, Field(line, 3));
    }
  }
  std::fclose(file);
  return found;
}

// The process's group in the hierarchy, from /proc/self/cgroup.
bool FindGroup(const char* cgroupFile, Hierarchy hierarchy, char* group) {
  std::FILE* file = std::fopen(cgroupFile, "re");
  if (file == nullptr) return false;
  char text[kLineBytes];
  bool found = false;
  while (!found && std::fgets(text, sizeof text, file) != nullptr) {
    std::string_view line = Trimmed(text);
    const size_t first = line.find(':');
    if (first == std::string_view::npos) continue;
    const std::string_view id = line.substr(0, first);
    // Only the first two colons separate fields; a group path may contain more of them. In
    // "4:cpu,cpuacct:/a" the controllers are "cpu,cpuacct" and the group is "/a"; the unified
    // hierarchy's line looks like "0::/a".
    line.remove_prefix(first + 1);
    const size_t second = line.find(':');
    if (second == std::string_view::npos) continue;
    const std::string_view controllers = line.substr(0, second);
    found = hierarchy == Hierarchy::kUnified ? id == "0" && controllers.empty()
                                             : ListHas(controllers, "cpu");
    if (found) {
      group[0] = '\0';
      found = Append(group, line.substr(second + 1));
    }
  }
  std::fclose(file);
  return found;
}

// The quota of one group's directory, 0 for none.
int QuotaOfGroup(Hierarchy hierarchy, char* directory) {
  // The caller's buffer is borrowed to build the file names and is cut back to this length before
  // returning, because QuotaOnPath goes on walking up from it.
  const size_t length = std::strlen(directory);
  char line[kLineBytes];
  int cpus = 0;
  if (hierarchy == Hierarchy::kUnified) {
    if (Append(directory, "/cpu.max") && FirstLine(directory, line, sizeof line))
      cpus = CpusOfCpuMax(line);
  } else {
    char period[kLineBytes];
    directory[length] = '\0';
    const bool quotaRead =
        Append(directory, "/cpu.cfs_quota_us") && FirstLine(directory, line, sizeof line);
    // Removes the first file name, so that the second is joined to the directory itself.
    directory[length] = '\0';
    if (quotaRead && Append(directory, "/cpu.cfs_period_us") &&
        FirstLine(directory, period, sizeof period))
      cpus = CpusOfCfsQuota(line, period);
  }
  directory[length] = '\0';
  return cpus;
}

// The smallest quota from the process's group up to the hierarchy's root; 0 for none.
int QuotaOnPath(const char* cgroupFile, const char* mountinfoFile, const char* root,
                Hierarchy hierarchy) {
  char mountPoint[kPathBytes];
  char mountRoot[kPathBytes];
  char group[kPathBytes];
  if (!FindMount(mountinfoFile, hierarchy, mountPoint, mountRoot) ||
      !FindGroup(cgroupFile, hierarchy, group))
    return 0;
  // The group as seen below the mount: its path less the part the mount's root already is.
  std::string_view below = group;
  // A root of "/" hides nothing and must not be stripped, or the group would lose the slash that
  // joins it to the mount point. With root "/box", group "/box/job" becomes "/job".
  const std::string_view shown = std::strcmp(mountRoot, "/") == 0 ? "" : mountRoot;
  if (below.substr(0, shown.size()) == shown) below.remove_prefix(shown.size());
  char directory[kPathBytes] = {};
  if (!Append(directory, root) || !Append(directory, mountPoint)) return 0;
  // The walk up stops at this length, so it never leaves the mount.
  const size_t top = std::strlen(directory);
  if (!Append(directory, below)) return 0;
  int least = 0;
  for (;;) {
    const int cpus = QuotaOfGroup(hierarchy, directory);
    // A limit on a parent group also binds the groups inside it, so the smallest on the way up is
    // the one that counts.
    if (cpus > 0 && (least == 0 || cpus < least)) least = cpus;
    // Drops the last path component and its slash: "/sys/fs/cgroup/a/b", then "/sys/fs/cgroup/a",
    // then "/sys/fs/cgroup", which is still read before the loop ends.
    size_t length = std::strlen(directory);
    if (length <= top) break;
    while (length > top && directory[length - 1] != '/') --length;
    while (length > top && directory[length - 1] == '/') --length;
    directory[length] = '\0';
  }
  return least;
}

}  // namespace

int CpusOfCpuMax(std::string_view text) {
  text = Trimmed(text);
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return 0;
  long long quota = 0;
  long long period = 0;
  if (!WholeNumber(text.substr(0, blank), quota) ||
      !WholeNumber(Trimmed(text.substr(blank + 1)), period))
    return 0;  // "max": no quota
  // "200000 100000" gives 2.
  return CpusOfQuota(quota, period);
}

int CpusOfCfsQuota(std::string_view quota, std::string_view period) {
  long long q = 0;
  long long p = 0;
  // A quota of -1, which stands for no limit here, parses as a number and becomes 0 in
  // CpusOfQuota.
  if (!WholeNumber(Trimmed(quota), q) || !WholeNumber(Trimmed(period), p)) return 0;
  return CpusOfQuota(q, p);
}

int CgroupCpuQuota(const char* cgroupFile, const char* mountinfoFile, const char* root) {
  // Both kinds can be mounted side by side, so both are asked. Where both set a quota, the smaller
  // one holds.
  const int unified = QuotaOnPath(cgroupFile, mountinfoFile, root, Hierarchy::kUnified);
  const int v1 = QuotaOnPath(cgroupFile, mountinfoFile, root, Hierarchy::kCpuController);
  if (unified == 0) return v1;
  return v1 == 0 || unified < v1 ? unified : v1;
}

UsableCpus CpusThisProcessMayUse() {
  UsableCpus usable;
  const unsigned hardware = std::thread::hardware_concurrency();
  // hardware_concurrency returns 0 when the count is unknown; at least one CPU is running this.
  usable.cpus = hardware == 0 ? 1 : static_cast<int>(hardware);
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  // If the mask cannot be read, the hardware count stands.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    usable.cpus = CPU_COUNT(&set);
  const int quota = CgroupCpuQuota("/proc/self/cgroup", "/proc/self/mountinfo", "");
  // A quota equal to the CPU count changes nothing, so it is not reported as the limit.
  if (quota > 0 && quota < usable.cpus) {
    usable.cpus = quota;
    usable.limit = CpuLimit::kQuota;
  }
#endif
  return usable;
}

int CurrentCpu() {
#if defined(__linux__)
  // The thread may be moved at any moment, so the answer is only a hint. It is -1 on failure,
  // which RunOffCpu accepts as no CPU to avoid.
  return sched_getcpu();
#else
  return -1;
#endif
}

bool RunOffCpu(pthread_t thread, int cpu) {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  // Reads the calling thread's mask, not that of `thread`: the target ends up with the caller's
  // CPUs less `cpu`.
  if (sched_getaffinity(0, sizeof set, &set) != 0) return false;
  if (cpu >= 0 && cpu < CPU_SETSIZE) {
    const auto at = static_cast<size_t>(cpu);
    // The last CPU is never removed, as a thread cannot be given an empty mask. From CPUs 0 to 3,
    // avoiding 2 leaves 0, 1 and 3; from CPU 2 alone the mask stays as it is, and the call can
    // still succeed.
    if (CPU_ISSET(at, &set) && CPU_COUNT(&set) > 1) CPU_CLR(at, &set);
  }
  return pthread_setaffinity_np(thread, sizeof set, &set) == 0;
#else
  (void)thread;
  (void)cpu;
  return false;
#endif
}

}  // namespace zanthe
