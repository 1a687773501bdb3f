// Display detection and the title screen shown at start-up.
#pragma once

namespace zanthe {

void DetectDisplay();
void TitleScreen();

}  // namespace zanthe
