// The square-wave synthesis measured in a rendered buffer: the tones the platform's queue hands
// to the sound device (the move click, the prompt tone, a tune) come out at their frequencies
// and for exactly their lengths in samples, in queue order, with silence between.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_sound/tone_synth.h"
#include "support/scripted_host.h"
#include "support/square_wave.h"

namespace zanthe {
namespace {

constexpr int kRate = 48000;

using testing::Stretch;
using testing::Stretches;

double FrequencyIn(const std::vector<int16_t>& s, size_t from, size_t to) {
  return testing::FrequencyIn(s, from, to, kRate);
}

// Renders what the platform handed to the sound device, in blocks as a device would ask.
std::vector<int16_t> RenderQueue(const std::vector<ToneRecord>& tones, size_t total) {
  static ToneRing ring;
  ring.head.store(0);
  ring.tail.store(0);
  SampleClock clock;
  clock.sampleRate = kRate;
  for (const ToneRecord& t : tones)
    EXPECT_TRUE(RingPush(ring, SynthTone{t.frequency, SamplesFor(clock, t.seconds)}));
  Synth synth;
  synth.sampleRate = kRate;
  std::vector<int16_t> out(total, 12345);
  for (size_t at = 0; at < total; at += 512)
    RenderSamples(synth, ring, out.data() + at,
                  static_cast<int>(std::min<size_t>(512, total - at)));
  return out;
}

int64_t Samples(double seconds) {
  return std::llround(seconds * kRate);
}

TEST(ToneSynthTest, ClickPromptToneAndTuneInQueueOrder) {
  ScriptedHost host;
  host.Attach("");
  Tone(175, 0.5);  // a move click
  Tone(0, 0.1);
  Tone(104, 0.5);  // the move prompt
  Tone(0, 0.1);
  PlayMusic("MBMLT255L64O3G#GF#FEDC");  // the tune of an abandoned game
  ASSERT_EQ(host.Tones().size(), 11u);

  std::vector<int16_t> s = RenderQueue(host.Tones(), 12000);
  std::vector<Stretch> parts = Stretches(s);
  ASSERT_EQ(parts.size(), 6u);
  // Every tone begins at the sample its start time falls on: nothing is lost or stretched, so a
  // long run of tones stays in step with the game's own timing.
  const double tick = 1 / 18.2;
  const double note = 240.0 / (255 * 64);  // seven legato notes, back to back
  const double starts[6] = {0,          0.5 * tick, 0.6 * tick,
                            1.1 * tick, 1.2 * tick, 1.2 * tick + 7 * note};
  const bool sounding[6] = {true, false, true, false, true, false};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(parts[i].sounding, sounding[i]);
    EXPECT_EQ(static_cast<int64_t>(parts[i].start), Samples(starts[i]));
  }
  EXPECT_EQ(parts[5].start + parts[5].length, s.size());  // nothing queued: silence to the end

  EXPECT_NEAR(FrequencyIn(s, parts[0].start, parts[0].start + parts[0].length), 175, 0.5);
  EXPECT_NEAR(FrequencyIn(s, parts[2].start, parts[2].start + parts[2].length), 104, 0.5);
  // The notes of octave 3 from the note table, each rounded to whole hertz.
  const double notes[7] = {831, 784, 740, 699, 659, 587, 523};
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    size_t from = static_cast<size_t>(Samples(starts[4] + k * note)) + 2;
    size_t to = static_cast<size_t>(Samples(starts[4] + (k + 1) * note)) - 2;
    EXPECT_NEAR(FrequencyIn(s, from, to), notes[k], notes[k] * 0.01);
  }
}

TEST(ToneSynthTest, SquareWaveOfTheExactFrequencyOverALongTone) {
  for (double f : {55.0, 440.0, 1900.0, 2000.0, 7902.0}) {
    SCOPED_TRACE(f);
    std::vector<int16_t> s = RenderQueue({{f, 1.0, 0}}, kRate + 100);
    std::vector<Stretch> parts = Stretches(s);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].length, static_cast<size_t>(kRate));
    EXPECT_NEAR(FrequencyIn(s, 0, kRate), f, f * 1e-4 + 0.02);
    // Half the time up, half down: a square wave, at one level each way.
    int up = 0;
    for (size_t i = 0; i < static_cast<size_t>(kRate); ++i) {
      EXPECT_EQ(std::abs(s[i]), std::abs(s[0]));
      if (s[i] > 0) ++up;
    }
    EXPECT_NEAR(up, kRate / 2, kRate / f + 1);
  }
}

TEST(ToneSynthTest, LengthsKeepTheirExactTotalOverManyShortNotes) {
  SampleClock clock;
  clock.sampleRate = 44100;
  const double note = 240.0 / (255 * 64);
  int64_t total = 0;
  for (int i = 0; i < 1000; ++i) {
    int64_t n = SamplesFor(clock, note);
    EXPECT_LE(std::fabs(static_cast<double>(n) - note * 44100), 1.0);
    total += n;
  }
  EXPECT_EQ(total, std::llround(1000 * note * 44100));
  EXPECT_EQ(SamplesFor(clock, 0), 0);
  EXPECT_EQ(SamplesFor(clock, -1), 0);
}

TEST(ToneSynthTest, SilenceWhileNothingIsQueuedThenTheNextToneFromItsStart) {
  static ToneRing ring;
  Synth synth;
  synth.sampleRate = kRate;
  std::vector<int16_t> s(2000, 777);
  RenderSamples(synth, ring, s.data(), 1000);
  for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(s[i], 0);
  // A tone arriving later starts at the top of a period, and a zero frequency is silence.
  ASSERT_TRUE(RingPush(ring, SynthTone{1000, 520}));
  ASSERT_TRUE(RingPush(ring, SynthTone{0, 100}));
  ASSERT_TRUE(RingPush(ring, SynthTone{1000, 96}));
  RenderSamples(synth, ring, s.data() + 1000, 1000);
  std::vector<int16_t> tail(s.begin() + 1000, s.end());
  std::vector<Stretch> parts = Stretches(tail);
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0].length, 520u);
  EXPECT_GT(tail[0], 0);
  EXPECT_EQ(parts[1].length, 100u);
  EXPECT_EQ(parts[2].length, 96u);
  EXPECT_GT(tail[620], 0);
}

TEST(ToneSynthTest, AFullRingRefusesMoreAndGivesBackInOrder) {
  static ToneRing ring;
  for (uint32_t i = 0; i < kSynthRingSize; ++i)
    ASSERT_TRUE(RingPush(ring, SynthTone{static_cast<double>(i), 1}));
  EXPECT_FALSE(RingPush(ring, SynthTone{1, 1}));
  SynthTone t;
  for (uint32_t i = 0; i < kSynthRingSize; ++i) {
    ASSERT_TRUE(RingPop(ring, t));
    EXPECT_EQ(t.frequency, i);
  }
  EXPECT_FALSE(RingPop(ring, t));
}

}  // namespace
}  // namespace zanthe
