// The tone queue: tones and tune notes play one after another; the queue, not the sound device,
// decides all timing, so the game waits the same with or without a device.
#include <cctype>
#include <cmath>

#include "platform/platform.h"
#include "platform/platform_state.h"

namespace zanthe {

namespace {

// Each tone starts no earlier than the one before it ends, so the search can stop at the first
// unfinished tone.
void DropFinished(double now) {
  while (plat.toneCount > 0 && plat.tones[plat.toneHead].end <= now) {
    plat.toneHead = (plat.toneHead + 1) % 256;
    --plat.toneCount;
  }
}

void QueueTone(double frequency, double seconds) {
  if (seconds <= 0) return;
  while (plat.toneCount >= 256) IdleWait();  // a full queue waits for room
  double now = HostNow();
  DropFinished(now);
  // A tone follows the last one queued, or starts now when nothing is left. With now at 10.0 and
  // the last end at 10.5, a tone of 0.25 s ends at 10.75.
  double start = plat.toneCount > 0 && plat.lastToneEnd > now ? plat.lastToneEnd : now;
  double end = start + seconds;
  plat.tones[(plat.toneHead + plat.toneCount) % 256] = ToneEntry{frequency, end};
  ++plat.toneCount;
  plat.lastToneEnd = end;
  if (plat.host.sound != nullptr) plat.host.sound(frequency, seconds);
}

constexpr int kSemitones = 12;
constexpr int kTopOctaveNumber = 6;  // octaves 0..6
// Top-octave frequencies of C, C#, D, ... B.
constexpr double kTopOctave[kSemitones] = {4186, 4435, 4699, 4978, 5274, 5588,
                                           5920, 6272, 6645, 7040, 7459, 7902};
constexpr int kNoteIndex['G' - 'A' + 1] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

// The tune notation's defaults and limits: tempo in quarter notes a minute, note length as a
// fraction of a whole note (4: a quarter), and how long a note sounds of its length.
constexpr int kDefaultTempo = 120;
constexpr int kSlowestTempo = 32;
constexpr int kFastestTempo = 255;
constexpr int kDefaultLength = 4;
constexpr int kShortestLength = 64;
constexpr int kDefaultOctave = 4;
constexpr double kNormalArticulation = 7.0 / 8.0;
constexpr double kStaccatoArticulation = 3.0 / 4.0;
// A whole note lasts four quarter notes: 240 seconds divided by the tempo.
constexpr double kWholeNoteSecondsAtTempo1 = 4 * 60.0;
// A dot lengthens a note by half.
constexpr double kDotted = 1.5;
// A number in a tune stops growing here.
constexpr int kLargestNumber = 100000;
constexpr int kDecimalBase = 10;

int ReadInt(std::string_view s, size_t& i, int fallback) {
  if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return fallback;
  int v = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    v = v * kDecimalBase + (s[i] - '0');
    if (v > kLargestNumber) v = kLargestNumber;
    ++i;
  }
  return v;
}

}  // namespace

double NoteFrequency(int octave, int semitone) {
  while (semitone < 0) {
    semitone += kSemitones;
    --octave;
  }
  while (semitone >= kSemitones) {
    semitone -= kSemitones;
    ++octave;
  }
  if (octave < 0) octave = 0;
  if (octave > kTopOctaveNumber) octave = kTopOctaveNumber;
  // Each octave down halves the frequency; rounded to whole Hz.
  return std::round(kTopOctave[semitone] / std::exp2(kTopOctaveNumber - octave));
}

void Tone(double frequency, double ticks) {
  QueueTone(frequency, ticks / kTicksPerSecond);
}

void PlayMusic(std::string_view tune) {
  int tempo = kDefaultTempo, length = kDefaultLength, octave = kDefaultOctave;
  double articulation = kNormalArticulation;  // ML plays the whole length
  bool foreground = true;
  size_t i = 0;
  while (i < tune.size()) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(tune[i++])));
    switch (c) {
      case 'M': {
        char m = i < tune.size()
                     ? static_cast<char>(std::toupper(static_cast<unsigned char>(tune[i++])))
                     : 0;
        if (m == 'B') foreground = false;
        if (m == 'F') foreground = true;
        if (m == 'L') articulation = 1.0;
        if (m == 'N') articulation = kNormalArticulation;
        if (m == 'S') articulation = kStaccatoArticulation;
        break;
      }
      case 'T': {
        int t = ReadInt(tune, i, tempo);
        if (t >= kSlowestTempo && t <= kFastestTempo) tempo = t;
        break;
      }
      case 'L': {
        int l = ReadInt(tune, i, length);
        if (l >= 1 && l <= kShortestLength) length = l;
        break;
      }
      case 'O': {
        int o = ReadInt(tune, i, octave);
        if (o >= 0 && o <= kTopOctaveNumber) octave = o;
        break;
      }
      case '>':
        if (octave < kTopOctaveNumber) ++octave;
        break;
      case '<':
        if (octave > 0) --octave;
        break;
      case 'P': {
        int l = ReadInt(tune, i, length);
        if (l < 1 || l > kShortestLength) l = length;
        QueueTone(0, kWholeNoteSecondsAtTempo1 / (tempo * l));
        break;
      }
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G': {
        int semitone = kNoteIndex[c - 'A'];
        if (i < tune.size() && (tune[i] == '#' || tune[i] == '+')) {
          ++semitone;
          ++i;
        } else if (i < tune.size() && tune[i] == '-') {
          --semitone;
          ++i;
        }
        int l = ReadInt(tune, i, length);
        if (l < 1 || l > kShortestLength) l = length;
        double seconds = kWholeNoteSecondsAtTempo1 / (tempo * l);
        while (i < tune.size() && tune[i] == '.') {
          seconds *= kDotted;
          ++i;
        }
        double sounding = seconds * articulation;
        QueueTone(NoteFrequency(octave, semitone), sounding);
        if (sounding < seconds) QueueTone(0, seconds - sounding);
        break;
      }
      default:
        break;  // blanks and unknown commands are skipped
    }
  }
  if (foreground) WaitForSound();
}

int NotesPending() {
  Service();
  DropFinished(HostNow());
  return plat.toneCount;
}

void WaitForSound() {
  while (NotesPending() > 0) IdleWait();
}

}  // namespace zanthe
