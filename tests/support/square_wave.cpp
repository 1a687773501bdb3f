/*
 * Measures rendered samples by cutting them into runs of zero and non-zero values and by timing a
 * square wave's rising edges.
 */
#include "support/square_wave.h"

namespace zanthe::testing {

std::vector<Stretch> Stretches(const std::vector<int16_t>& s) {
  std::vector<Stretch> out;
  for (size_t i = 0; i < s.size();) {
    bool sounding = s[i] != 0;
    size_t j = i;
    while (j < s.size() && (s[j] != 0) == sounding) ++j;
    out.push_back({sounding, i, j - i});
    i = j;
  }
  return out;
}

double FrequencyIn(const std::vector<int16_t>& s, size_t from, size_t to, int sampleRate) {
  std::vector<size_t> rising;
  for (size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0 && s[i] > 0) rising.push_back(i);
  if (rising.size() < 2) return 0;
  // N edges span N - 1 periods: edges at 100, 200 and 300 at 44100 Hz give 44100 * 2 / 200 = 441.
  return sampleRate * static_cast<double>(rising.size() - 1) /
         static_cast<double>(rising.back() - rising.front());
}

}  // namespace zanthe::testing
