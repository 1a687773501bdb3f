// SDL2 audio device running the square-wave synthesizer on SDL's audio thread.
#include "platform/sdl_sound/sdl_sound.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/files_not_stored.h"
#include "platform/sdl_sound/tone_synth.h"

namespace zanthe {

namespace {

// The sound device's state, in one record: the game's thread hands tones over through the ring,
// which the audio thread renders.
struct SoundDevice {
  SDL_AudioDeviceID device = 0;
  ToneRing ring;
  Synth synth;              // audio thread only, once the device runs
  SampleClock sampleClock;  // game thread only
};
SoundDevice sound;

void NoLog(void*, int, SDL_LogPriority, const char*) {}

// The audio libraries below SDL write to standard error while a device opens (a dozen lines on
// a machine without a sound card). While one of these lives, standard error is held in memory;
// at its end each line goes to the log as a dated line of its own, like every line there.
class StandardErrorToLog {
 public:
  StandardErrorToLog() {
    std::fflush(stderr);
    capture_ = memfd_create("zanthe-sound-messages", MFD_CLOEXEC);
    if (capture_ < 0) return;
    saved_ = fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (saved_ < 0 || dup2(capture_, 2) < 0) {
      if (saved_ >= 0) close(saved_);
      close(capture_);
      capture_ = -1;
    }
  }
  StandardErrorToLog(const StandardErrorToLog&) = delete;
  StandardErrorToLog& operator=(const StandardErrorToLog&) = delete;
  ~StandardErrorToLog() {
    if (capture_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    constexpr size_t kKept = 4096;  // the first lines say what went wrong; the rest is dropped
    char text[kKept + 1];
    const ssize_t length = pread(capture_, text, kKept, 0);
    close(capture_);
    if (length <= 0) return;
    text[length] = '\0';
    char* rest = nullptr;
    for (char* line = strtok_r(text, "\n", &rest); line != nullptr;
         line = strtok_r(nullptr, "\n", &rest))
      LogLine("zanthe: sound device: %s", line);
  }

 private:
  int capture_ = -1;
  int saved_ = -1;
};

void FillBuffer(void*, Uint8* stream, int length) {
  RenderSamples(sound.synth, sound.ring, reinterpret_cast<int16_t*>(stream),
                length / static_cast<int>(sizeof(int16_t)));
}

// Shuts SDL down with the audio, unless the window still uses it.
void QuitAudio() {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace

bool StartSdlSound() {
  if (sound.device != 0) return true;
  // The game handles SIGINT and SIGTERM itself and leaves in order; SDL must not take them over.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_LogSetOutputFunction(NoLog, nullptr);
  const StandardErrorToLog messages;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;

  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 11 ms: a click of 27 ms must not wait long
  want.callback = FillBuffer;
  SDL_AudioSpec have{};
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (id == 0) {
    QuitAudio();
    return false;
  }
  sound.ring.head.store(0);
  sound.ring.tail.store(0);
  sound.synth = Synth{};
  sound.synth.sampleRate = have.freq;
  sound.sampleClock = SampleClock{};
  sound.sampleClock.sampleRate = have.freq;
  sound.device = id;
  SDL_PauseAudioDevice(sound.device, 0);
  return true;
}

void SdlSoundPlay(double frequency, double seconds) {
  if (sound.device == 0) return;
  int64_t samples = SamplesFor(sound.sampleClock, seconds);
  if (samples > 0) RingPush(sound.ring, SynthTone{frequency, samples});
}

int SdlSoundRate() {
  return sound.device != 0 ? sound.sampleClock.sampleRate : 0;
}

void StopSdlSound() {
  if (sound.device == 0) return;
  SDL_CloseAudioDevice(sound.device);
  sound.device = 0;
  QuitAudio();
}

}  // namespace zanthe
