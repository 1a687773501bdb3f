// The clocks the real hosts hand to the platform: monotonic seconds for timing, and the local
// time of day for the clock the game shows.
#pragma once

namespace zanthe {

// Seconds on the monotonic clock; only differences mean anything.
double MonotonicNow();
// Seconds since local midnight, with the fraction.
double LocalSecondsSinceMidnight();

}  // namespace zanthe
