// Measuring rendered sound: a signal cut into stretches of sound and silence, and the frequency
// of a square wave from its rising edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zanthe::testing {

// A stretch of the signal that is all sound (never zero) or all silence.
struct Stretch {
  bool sounding;
  size_t start, length;
};

std::vector<Stretch> Stretches(const std::vector<int16_t>& s);

// The frequency of the square wave in samples [from, to): rising edges counted over the span
// they cover; 0 with fewer than two edges.
double FrequencyIn(const std::vector<int16_t>& s, size_t from, size_t to, int sampleRate);

}  // namespace zanthe::testing
