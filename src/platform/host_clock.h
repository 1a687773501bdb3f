// The clocks the real hosts hand to the platform: monotonic seconds for timing, and the local
// time of day for the clock the game shows; and a wait in seconds as the system's waits take it.
#pragma once

#include <ctime>

namespace zanthe {

// Seconds on the monotonic clock; only differences mean anything.
double MonotonicNow();
// Seconds since local midnight, with the fraction.
double LocalSecondsSinceMidnight();
// A wait of `seconds` (0 or more) in whole seconds and nanoseconds.
timespec TimespecOf(double seconds);

}  // namespace zanthe
