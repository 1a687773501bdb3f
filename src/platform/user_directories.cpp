/*
 * Works out the game's folders from environment variables and creates them on disk. Building a
 * path touches no file, so a folder need not exist until MakeDirectories has run on its name.
 */
#include "platform/user_directories.h"

#include <errno.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zanthe {

bool GameDirectory(const char* variable, const char* underHome, char* path, size_t size) {
  const char* base = std::getenv(variable);
  const char* home = std::getenv("HOME");
  int length = -1;
  if (base != nullptr && base[0] == '/') {
    length = std::snprintf(path, size, "%s/zanthe", base);
  } else if (home != nullptr && home[0] == '/') {
    length = std::snprintf(path, size, "%s/%s/zanthe", home, underHome);
  }
  // snprintf returns the length the whole name needs without its terminator, so a length equal to
  // `size` was already cut. The -1 of no usable variable fails here too.
  if (length < 0 || static_cast<size_t>(length) >= size) {
    if (size > 0) path[0] = '\0';
    return false;
  }
  return true;
}

bool MakeDirectories(const char* path) {
  char partial[4096];
  const size_t length = std::strlen(path);
  if (length == 0 || length >= sizeof partial) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(partial, path, length + 1);
  // Starting past the first character keeps a leading slash from leaving an empty name: "/a/b"
  // makes "/a", then "/a/b".
  for (char* p = partial + 1;; ++p) {
    if (*p != '/' && *p != '\0') continue;
    const char kept = *p;
    *p = '\0';
    mkdir(partial, S_IRWXU);  // one that is there already is fine; the test below decides
    *p = kept;
    if (kept == '\0') break;
  }
  struct stat st {};
  if (stat(path, &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

bool DataDirectory(char* path, size_t size) {
  return GameDirectory("XDG_DATA_HOME", ".local/share", path, size);
}

}  // namespace zanthe
