/*
 * Reads the system clocks as seconds in a double, and splits such seconds into a timespec again;
 * each call fills its own local timespec, so nothing is shared between calls.
 */
#include "platform/host_clock.h"

#include <ctime>

namespace zanthe {
namespace {

constexpr double kNanosecond = 1e-9;
constexpr double kNanosecondsPerSecond = 1e9;
constexpr double kSecondsPerMinute = 60;
constexpr double kSecondsPerHour = 60 * kSecondsPerMinute;

double SecondsOf(const timespec& ts) {
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * kNanosecond;
}

}  // namespace

double MonotonicNow() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return SecondsOf(ts);
}

double LocalSecondsSinceMidnight() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm local;
  localtime_r(&ts.tv_sec, &local);
  return local.tm_hour * kSecondsPerHour + local.tm_min * kSecondsPerMinute + local.tm_sec +
         static_cast<double>(ts.tv_nsec) * kNanosecond;
}

timespec TimespecOf(double seconds) {
  timespec ts;
  ts.tv_sec = static_cast<time_t>(seconds);
  // The cast above drops the fraction, and what it dropped becomes the nanoseconds: 2.25 gives 2
  // and 250000000.
  ts.tv_nsec =
      static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * kNanosecondsPerSecond);
  return ts;
}

}  // namespace zanthe
