/*
 * Builds stamp and message in one buffer, then writes and flushes them as one line.
 */
#include "platform/log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace zanthe {

void LogLine(const char* format, ...) {
  char line[1024];
  const std::time_t now = std::time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  const size_t stamp = std::strftime(line, sizeof line, "%Y-%m-%d %H:%M:%S ", &local);
  va_list args;
  va_start(args, format);
  // The message overwrites the stamp's closing zero; text beyond the buffer is cut.
  std::vsnprintf(line + stamp, sizeof line - stamp, format, args);
  va_end(args);
  std::fprintf(stderr, "%s\n", line);
  std::fflush(stderr);
}

}  // namespace zanthe
