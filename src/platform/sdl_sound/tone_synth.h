// The sound device's synthesizer: tones handed over by the game thread wait in a lock-free
// single-producer single-consumer ring, and the audio thread renders them one after another as
// square waves, each for exactly its length in samples; silence while nothing waits.
#pragma once

#include <atomic>
#include <cstdint>

namespace zanthe {

// One tone: frequency in Hz (0 or less: silence) and its length in samples.
struct SynthTone {
  double frequency = 0;
  int64_t samples = 0;
};

inline constexpr uint32_t kSynthRingSize = 1024;  // a power of two

struct ToneRing {
  SynthTone slots[kSynthRingSize];
  std::atomic<uint32_t> head{0};  // next slot to read; written by the consumer only
  std::atomic<uint32_t> tail{0};  // next slot to write; written by the producer only
};

// Producer side. False when the ring is full (the tone is dropped).
bool RingPush(ToneRing& ring, const SynthTone& tone);
// Consumer side. False when nothing waits.
bool RingPop(ToneRing& ring, SynthTone& tone);

// The device's rate asked for, in samples a second, and the square wave's height.
inline constexpr int kSampleRate = 48000;
inline constexpr int16_t kAmplitude = 4000;

// The producer's conversion of seconds to samples; the rounding remainder is carried to the next
// tone so that a long tune keeps its exact total length.
struct SampleClock {
  int sampleRate = kSampleRate;
  double carry = 0;
};
int64_t SamplesFor(SampleClock& clock, double seconds);

// The consumer's place inside the tone being played.
struct Synth {
  int sampleRate = kSampleRate;
  int16_t amplitude = kAmplitude;
  SynthTone current;
  int64_t left = 0;  // samples of `current` still to render
  double phase = 0;  // position in the current period, 0 to 1
};

// Renders `count` mono samples into `out`, taking tones from the ring as the previous ones end.
void RenderSamples(Synth& synth, ToneRing& ring, int16_t* out, int count);

}  // namespace zanthe
