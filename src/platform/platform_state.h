// The platform layer's own state (internal to src/platform). Reset by PlatformStart.
#pragma once

#include <cstdint>

#include "platform/attribute.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace zanthe {

// The game's clock ticks 18.2 times a second: Seconds() moves in ticks, tones last ticks.
inline constexpr double kTicksPerSecond = 18.2;

// The command line as the platform keeps it; longer ones are cut.
using CommandLineText = Text<256>;
// A time long before any the host's clock reads: nothing was done then.
inline constexpr double kLongAgo = 1e9;
// Any state but 0 will do; this one (2^64 divided by the golden ratio) stands for a missing seed.
inline constexpr uint64_t kFirstRandomState = 0x9E3779B97F4A7C15ull;

inline constexpr int kTimerEvent = 15;  // event kinds 1..14 are the trappable keys
inline constexpr int kEventKinds = 16;

struct ToneEntry {
  double frequency;
  double end;  // clock time at which the tone has finished
};

struct PlatformState {
  Host host;
  ScreenImage screen;
  bool screenChanged = true;
  int foreground = kPlainForeground;  // 0..31, 16 added for blinking
  int background = 0;
  CommandLineText commandLine;

  // Keys waiting for PollKey.
  KeyPress keys[64];
  int keyHead = 0;
  // Key traps and the timer.
  void (*keyHandler[kTrapKeys + 1])() = {};
  bool keyEnabled[kTrapKeys + 1] = {};
  void (*timerHandler)() = nullptr;
  double timerPeriod = 1.0;
  bool timerEnabled = false;
  double nextTimer = 0;
  // Events waiting for a dispatch point, in arrival order.
  uint8_t events[64] = {};
  int eventHead = 0;
  int eventCount = 0;
  bool running[kEventKinds] = {};

  // Host input is collected at most once per pump interval.
  double lastPump = -kLongAgo;

  // Tone queue.
  ToneEntry tones[256];
  int toneHead = 0;
  int toneCount = 0;
  double lastToneEnd = 0;

  uint64_t randomState = kFirstRandomState;
  double dayOffset = 0;  // seconds since midnight at host clock 0

  void (*deferredFlush)() = nullptr;
  bool deferredPending = false;

  bool pointerStarted = false;
  PointerState pointer;
  uint8_t pointerLatch = 0;  // buttons pressed since the last read

  void (*hangUpHandler)() = nullptr;
  bool hungUp = false;
  bool hangUpHandled = false;
  // Input was collected since the last IdleWait returned: the next one does not sleep.
  bool inputSinceIdle = false;
};

extern PlatformState plat;

inline constexpr double kPumpInterval = 0.001;

// Writes a pending deferred screen write now.
inline void FlushDeferred() {
  if (plat.deferredPending) {
    plat.deferredPending = false;
    if (plat.deferredFlush) plat.deferredFlush();
  }
}
// Collects host input and shows the screen once a pump interval has passed since the last
// collection, runs the timer and dispatches events.
void Service();
// The same, collecting host input and showing the screen now.
void ServiceNow();
void Dispatch();
double HostNow();
// Frequency of a note of the tune notation (semitone 0 = C), rounded to whole Hz.
double NoteFrequency(int octave, int semitone);

}  // namespace zanthe
