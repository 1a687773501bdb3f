// The game's tones: what each one means, and the sound switch they obey. Lengths are clock
// ticks (18.2 a second).
#pragma once

namespace zanthe {

inline constexpr double kToneGap = 0.1;  // the short silence after a tone
inline constexpr double kHalfTick = 0.5;

inline constexpr double kQuestionTone = 1900;  // a yes/no question on a message line
inline constexpr double kResignTone = 900;     // played twice for "RESIGN (Y/N)?"
inline constexpr double kAbortTone = 1600;     // "ABORT GAME AND START ANOTHER (Y/N)?"
inline constexpr double kStopTone = 1666;      // the search was stopped
inline constexpr double kAlarmTone = 2000;     // the quit dialog, and the help viewer's limits
inline constexpr double kLowTone = 55;         // the help viewer has no file to show
inline constexpr double kPromptTone = 100;     // "YOUR MOVE?", and the turn's start (varied)
inline constexpr double kLevelTone = 432;      // "DIFFICULTY LEVEL (...)"
inline constexpr double kTitleTone = 50;       // the title screen's tick

// A tone that is played only while the sound is on.
void QuietTone(double frequency, double ticks);
// A tone and the short gap after it, while the sound is on.
void Beep(double frequency, double ticks);

}  // namespace zanthe
