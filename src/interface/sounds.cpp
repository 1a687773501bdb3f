/*
 * Plays tones through the platform layer, testing the sound switch at each tone, so callers
 * needn't.
 */
#include "interface/sounds.h"

#include "game/game_context.h"
#include "platform/platform.h"

namespace zanthe {

void QuietTone(double frequency, double ticks) {
  if (ctx.settings.soundOn) Tone(frequency, ticks);
}

void Beep(double frequency, double ticks) {
  QuietTone(frequency, ticks);
  QuietTone(0, kToneGap);
}

}  // namespace zanthe
