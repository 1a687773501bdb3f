// F1: the quit dialog in its box over the middle of the screen.
#pragma once

namespace zanthe {

void QuitKeyHandler();
void QuitDialog();
void SaveBox();
void RestoreBox();

}  // namespace zanthe
