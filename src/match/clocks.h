// The game clocks and the time of day on the status lines.
#pragma once

namespace zanthe {

void ClockTick();
void ShowTimeOfDay();
void ShowGameTime();
void ShowClockLine();

}  // namespace zanthe
