// The log: one line per entry on stderr, which the terminal host sends to the log file while it
// owns the terminal. Each line starts with the local date and time.
#pragma once

namespace zanthe {

// printf-style; the line end is added.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zanthe
