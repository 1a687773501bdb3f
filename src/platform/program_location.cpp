/*
 * Resolves the executable's link on the first call and keeps the derived path in a static buffer,
 * which later calls return unchanged, empty after a failure.
 */
#include "platform/program_location.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace zanthe {

const char* DataDirectoryBesideProgram() {
  static char path[4096] = {};
  static bool looked = false;
  if (looked) return path;
  looked = true;
  char exe[4096];
  // readlink adds no terminator, so one byte is held back for it.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return path;
  exe[n] = '\0';
  char* slash = std::strrchr(exe, '/');
  if (slash == nullptr) return path;
  *slash = '\0';
  const int length = std::snprintf(path, sizeof path, "%s/../share/zanthe", exe);
  if (length < 0 || length >= static_cast<int>(sizeof path)) path[0] = '\0';
  return path;
}

}  // namespace zanthe
