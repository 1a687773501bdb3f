/*
 * Moves descriptor 2 onto a log file and back. StandardErrorToLog returns a duplicate of the old
 * descriptor, which RestoreStandardError needs to undo the move and then closes.
 */
#include "platform/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/user_directories.h"

namespace zanthe {

namespace {

// The log is the user's alone.
constexpr mode_t kOwnerReadWrite = S_IRUSR | S_IWUSR;

}  // namespace

int OpenLogFile(char* path, size_t size) {
  char directory[1024];
  if (GameDirectory("XDG_STATE_HOME", ".local/state", directory, sizeof directory)) {
    MakeDirectories(directory);
    const int length = std::snprintf(path, size, "%s/zanthe.log", directory);
    // snprintf returns the length it needed, so a name cut short by `size` is not opened and the
    // /tmp name is tried.
    if (length > 0 && static_cast<size_t>(length) < size) {
      const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kOwnerReadWrite);
      if (fd >= 0) return fd;
    }
  }
  std::snprintf(path, size, "/tmp/zanthe-%u.log", static_cast<unsigned>(getuid()));
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, kOwnerReadWrite);
  if (fd < 0) {
    std::snprintf(path, size, "/dev/null");
    fd = open(path, O_WRONLY | O_CLOEXEC);
  }
  return fd;
}

int StandardErrorToLog(char* path, size_t size) {
  std::fflush(stderr);
  const int log = OpenLogFile(path, size);
  if (log < 0) return -1;
  // Asks for 3 or higher, so the copy cannot take a standard descriptor's number.
  const int saved = fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (saved < 0 || dup2(log, 2) < 0) {
    if (saved >= 0) close(saved);
    close(log);
    return -1;
  }
  close(log);
  return saved;
}

void RestoreStandardError(int saved) {
  if (saved < 0) return;
  // Text still buffered belongs in the log, so it goes out before descriptor 2 changes.
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
}

}  // namespace zanthe
