/*
 * Writes candidate names into the caller's buffer and tries to open them in turn until one
 * succeeds.
 */
#include "hosts/terminal/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace zanthe {
namespace {

// The log is the user's alone.
constexpr mode_t kOwnerReadWrite = S_IRUSR | S_IWUSR;

// Creates every missing directory of `path` (not the last component).
void MakeParents(char* path) {
  // Starts past the leading slash, which would otherwise be cut to an empty name; "/a/b/x.log"
  // makes "/a", then "/a/b".
  for (char* p = path + 1; *p != '\0'; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    // The result is ignored: an existing folder just fails here, and a real failure shows when the
    // file is opened.
    mkdir(path, S_IRWXU);
    *p = '/';
  }
}

}  // namespace

int OpenLogFile(char* path, size_t size) {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  path[0] = '\0';
  // A relative or empty value counts as unset.
  if (state != nullptr && state[0] == '/') {
    std::snprintf(path, size, "%s/zanthe/zanthe.log", state);
  } else if (home != nullptr && home[0] == '/') {
    std::snprintf(path, size, "%s/.local/state/zanthe/zanthe.log", home);
  }
  if (path[0] != '\0') {
    MakeParents(path);
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kOwnerReadWrite);
    if (fd >= 0) return fd;
  }
  std::snprintf(path, size, "/tmp/zanthe-%u.log", static_cast<unsigned>(getuid()));
  // A symbolic link at this name makes the open fail, which leads to /dev/null.
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, kOwnerReadWrite);
  if (fd < 0) {
    std::snprintf(path, size, "/dev/null");
    fd = open(path, O_WRONLY | O_CLOEXEC);
  }
  return fd;
}

}  // namespace zanthe
