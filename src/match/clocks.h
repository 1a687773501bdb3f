// The game clocks and the time of day on the status lines.
#pragma once

namespace zanthe {

// The clocks stop here: the most seconds the seven-digit clock fields show and the saved game
// holds.
inline constexpr double kClockLimit = 9999999;

void ClockTick();
void ShowTimeOfDay();
void ShowGameTime();
void ShowClockLine();

}  // namespace zanthe
