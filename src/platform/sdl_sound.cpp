// SDL2 audio device running the square-wave synthesizer on SDL's audio thread.
#include "platform/sdl_sound.h"

#include <SDL.h>

#include "platform/tone_synth.h"

namespace zanthe {

namespace {

SDL_AudioDeviceID device = 0;
ToneRing ring;
Synth synth;              // audio thread only, once the device runs
SampleClock sampleClock;  // game thread only

void NoLog(void*, int, SDL_LogPriority, const char*) {}

void FillBuffer(void*, Uint8* stream, int length) {
  RenderSamples(synth, ring, reinterpret_cast<int16_t*>(stream),
                length / static_cast<int>(sizeof(int16_t)));
}

// Shuts SDL down with the audio, unless the window still uses it.
void QuitAudio() {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace

bool StartSdlSound() {
  if (device != 0) return true;
  // The game handles SIGINT and SIGTERM itself and leaves in order; SDL must not take them over.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_LogSetOutputFunction(NoLog, nullptr);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;

  SDL_AudioSpec want{};
  want.freq = 48000;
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
  ring.head.store(0);
  ring.tail.store(0);
  synth = Synth{};
  synth.sampleRate = have.freq;
  sampleClock = SampleClock{};
  sampleClock.sampleRate = have.freq;
  device = id;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void SdlSoundPlay(double frequency, double seconds) {
  if (device == 0) return;
  int64_t samples = SamplesFor(sampleClock, seconds);
  if (samples > 0) RingPush(ring, SynthTone{frequency, samples});
}

int SdlSoundRate() {
  return device != 0 ? sampleClock.sampleRate : 0;
}

void StopSdlSound() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  device = 0;
  QuitAudio();
}

}  // namespace zanthe
