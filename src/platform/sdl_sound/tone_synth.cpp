// Square-wave synthesis of the tone sequence.
#include "platform/sdl_sound/tone_synth.h"

#include <cmath>

namespace zanthe {

namespace {

// A rate of samples carries frequencies below half of it.
constexpr double kNyquistFraction = 0.5;
constexpr double kHalfPeriod = 0.5;

}  // namespace

bool RingPush(ToneRing& ring, const SynthTone& tone) {
  uint32_t tail = ring.tail.load(std::memory_order_relaxed);
  uint32_t head = ring.head.load(std::memory_order_acquire);
  if (tail - head >= kSynthRingSize) return false;
  ring.slots[tail & (kSynthRingSize - 1)] = tone;
  ring.tail.store(tail + 1, std::memory_order_release);
  return true;
}

bool RingPop(ToneRing& ring, SynthTone& tone) {
  uint32_t head = ring.head.load(std::memory_order_relaxed);
  uint32_t tail = ring.tail.load(std::memory_order_acquire);
  if (head == tail) return false;
  tone = ring.slots[head & (kSynthRingSize - 1)];
  ring.head.store(head + 1, std::memory_order_release);
  return true;
}

int64_t SamplesFor(SampleClock& clock, double seconds) {
  if (!(seconds > 0)) return 0;
  double exact = seconds * clock.sampleRate + clock.carry;
  int64_t n = std::llround(exact);
  if (n < 0) n = 0;
  clock.carry = exact - static_cast<double>(n);
  return n;
}

void RenderSamples(Synth& synth, ToneRing& ring, int16_t* out, int count) {
  int i = 0;
  while (i < count) {
    if (synth.left <= 0) {
      SynthTone next;
      if (!RingPop(ring, next)) {
        for (; i < count; ++i) out[i] = 0;
        return;
      }
      synth.current = next;
      synth.left = next.samples;
      synth.phase = 0;  // every tone starts at the beginning of a period
      continue;
    }
    double f = synth.current.frequency;
    bool audible = f > 0 && f < synth.sampleRate * kNyquistFraction;
    double step = audible ? f / synth.sampleRate : 0;
    int n = synth.left < count - i ? static_cast<int>(synth.left) : count - i;
    for (int k = 0; k < n; ++k) {
      if (!audible) {
        out[i + k] = 0;
        continue;
      }
      // A square wave: high for the first half of each period, low for the second.
      out[i + k] =
          synth.phase < kHalfPeriod ? synth.amplitude : static_cast<int16_t>(-synth.amplitude);
      synth.phase += step;
      if (synth.phase >= 1) synth.phase -= 1;
    }
    i += n;
    synth.left -= n;
  }
}

}  // namespace zanthe
