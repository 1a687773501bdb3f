// The SDL2 sound device, run on SDL's file-writing audio driver so that no sound card is needed:
// the tones reach the file as square waves of their lengths; SDL leaves the signal handlers
// alone and prints nothing; without a usable driver the device stays closed, silently.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl_sound/sdl_sound.h"
#include "support/square_wave.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

// Sets `sig` to its default action (the state in which SDL would take it over) and reports
// later whether it was left that way.
struct HandlerProbe {
  explicit HandlerProbe(int signalNumber) : sig(signalNumber) {
    struct sigaction a {};
    a.sa_handler = SIG_DFL;
    sigaction(sig, &a, &old);
  }
  ~HandlerProbe() { sigaction(sig, &old, nullptr); }
  bool Untouched() const {
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    return now.sa_handler == SIG_DFL;
  }
  int sig;
  struct sigaction old {};
};

std::vector<int16_t> ReadSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> s(bytes.size() / 2);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  return s;
}

using testing::Stretch;
using testing::Stretches;

double Frequency(const std::vector<int16_t>& s, const Stretch& r, int rate) {
  return testing::FrequencyIn(s, r.start, r.start + r.length, rate);
}

TEST(SdlSoundTest, TonesReachTheDeviceAsSquareWavesOfTheirLengths) {
  testing::TempDir dir;
  std::string file = dir.path() + "/sound.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  HandlerProbe interrupt(SIGINT), terminate(SIGTERM);
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  bool started = StartSdlSound();
  int rate = SdlSoundRate();
  bool handlersKept = false;
  if (started) {
    SdlSoundPlay(1000, 0.1);
    SdlSoundPlay(0, 0.05);
    SdlSoundPlay(500, 0.1);
    // The driver writes in real time; wait until the three tones and some silence are out.
    size_t wanted = static_cast<size_t>(rate) * 2 * 4 / 10 + static_cast<size_t>(rate);
    for (int i = 0; i < 200; ++i) {
      std::ifstream in(file, std::ios::binary | std::ios::ate);
      if (in && static_cast<size_t>(in.tellg()) >= wanted) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    handlersKept = interrupt.Untouched() && terminate.Untouched();
    StopSdlSound();
  }
  std::string out = ::testing::internal::GetCapturedStdout();
  std::string err = ::testing::internal::GetCapturedStderr();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  ASSERT_TRUE(started);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  EXPECT_TRUE(handlersKept) << "SDL took over SIGINT or SIGTERM";
  EXPECT_TRUE(interrupt.Untouched() && terminate.Untouched());
  EXPECT_EQ(SdlSoundRate(), 0);

  std::vector<int16_t> s = ReadSamples(file);
  std::vector<Stretch> runs = Stretches(s);
  // Silence while nothing was queued, then the tones in order, then silence again.
  size_t first = runs.size() > 0 && !runs[0].sounding ? 1 : 0;
  ASSERT_GE(runs.size(), first + 4) << s.size() << " samples";
  const Stretch& high = runs[first];
  const Stretch& gap = runs[first + 1];
  const Stretch& low = runs[first + 2];
  EXPECT_TRUE(high.sounding);
  EXPECT_EQ(high.length, static_cast<size_t>(std::llround(0.1 * rate)));
  EXPECT_EQ(gap.length, static_cast<size_t>(std::llround(0.05 * rate)));
  EXPECT_TRUE(low.sounding);
  EXPECT_EQ(low.length, static_cast<size_t>(std::llround(0.1 * rate)));
  EXPECT_FALSE(runs[first + 3].sounding);
  EXPECT_NEAR(Frequency(s, high, rate), 1000, 1);
  EXPECT_NEAR(Frequency(s, low, rate), 500, 1);
}

TEST(SdlSoundTest, WithoutAUsableDriverTheGameRunsSilently) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ::testing::internal::CaptureStderr();
  bool started = StartSdlSound();
  SdlSoundPlay(440, 0.1);  // harmless with the device closed
  StopSdlSound();
  std::string err = ::testing::internal::GetCapturedStderr();
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(started);
  EXPECT_EQ(SdlSoundRate(), 0);
  EXPECT_EQ(err, "");
}

// Whatever the libraries below SDL print while the default device opens (on a machine without a
// sound card, a dozen lines) reaches the log as dated lines.
TEST(SdlSoundTest, WhatTheAudioLibrariesPrintIsLoggedAsDatedLines) {
  unsetenv("SDL_AUDIODRIVER");
  ::testing::internal::CaptureStderr();
  StartSdlSound();
  StopSdlSound();
  std::string err = ::testing::internal::GetCapturedStderr();
  const std::regex dated(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d zanthe: .*)");
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(std::regex_match(line, dated)) << line;
}

}  // namespace
}  // namespace zanthe
