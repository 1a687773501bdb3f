// The machine's sound device through SDL2's audio: the host's `sound` callback hands every tone
// to an audio thread that plays it as a square wave. The game's tone queue decides all timing;
// without a device the game runs silently with the same timing.
#pragma once

namespace zanthe {

// Opens the default audio device once. False, silently, when there is none or it will not open.
// SDL installs no signal handlers and prints nothing to the terminal.
bool StartSdlSound();
// Queues a square wave of `frequency` Hz (0: silence) lasting `seconds`, after every tone
// queued before. Does nothing when the device is not open.
void SdlSoundPlay(double frequency, double seconds);
// The sample rate the device runs at (0 when it is not open).
int SdlSoundRate();
// Closes the device and shuts SDL down. Safe to call more than once.
void StopSdlSound();

}  // namespace zanthe
