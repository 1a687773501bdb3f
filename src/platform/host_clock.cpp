/*
 * Reads the system's monotonic and real-time clocks, joining whole seconds and nanoseconds into
 * one double.
 */
#include "platform/host_clock.h"

#include <ctime>

namespace zanthe {

double MonotonicNow() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double LocalSecondsSinceMidnight() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm local;
  localtime_r(&ts.tv_sec, &local);
  // Built from the local clock reading: 01:02:03 and half a second gives 3723.5.
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace zanthe
