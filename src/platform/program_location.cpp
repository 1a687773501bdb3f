#include "platform/program_location.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

// The data directory relative to the program's directory, as installed (set by the build).
#ifndef ZANTHE_DATA_BESIDE_PROGRAM
#define ZANTHE_DATA_BESIDE_PROGRAM "../share/zanthe"
#endif

namespace zanthe {

const char* DataDirectoryBesideProgram() {
  static char path[4096] = {};
  static bool looked = false;
  if (looked) return path;
  looked = true;
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return path;
  exe[n] = '\0';
  char* slash = std::strrchr(exe, '/');
  if (slash == nullptr) return path;
  *slash = '\0';
  const int length = std::snprintf(path, sizeof path, "%s/%s", exe, ZANTHE_DATA_BESIDE_PROGRAM);
  if (length < 0 || length >= static_cast<int>(sizeof path)) path[0] = '\0';
  return path;
}

}  // namespace zanthe
