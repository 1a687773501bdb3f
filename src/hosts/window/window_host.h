// The host that shows the game in a window of its own (SDL2): the 80 x 25 text screen drawn with
// the VGA font and palette, scaled by a whole factor with the border colour around it, its own
// keyboard mapping and mouse pointer. Closing the window is a hang-up. SIGINT, SIGTERM, SIGQUIT
// and SIGHUP ask the game to leave in order, as in the terminal; the process then ends by that
// signal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/text_mode_image.h"

namespace zanthe {

// True when a graphical display is named in the environment (X11 or Wayland).
bool DisplayAvailable();
// True when the window has what it needs to start: a display named and a font file to read
// (without reading either).
bool WindowCanStart();

// Loads the font and opens the window, filling `out`. False, with one line in `error` and
// nothing left open, when no font can be read or no window can be opened.
bool StartWindowHost(Host& out, std::string& error);
// Closes the window and gives back the signals. Safe to call more than once.
void StopWindowHost();

// For tests and screenshots: the window's id for SDL events, where the text area lies, and the
// pixels the window shows now (0x00RRGGBB, width * height).
uint32_t WindowHostId();
FrameLayout WindowHostLayout();
bool WindowHostPixels(std::vector<uint32_t>& pixels, int& width, int& height);
// Draws whatever waits to be drawn now, regardless of the frame rate.
void WindowHostDrawNow();
// The clock the window's frames and blink phases follow, the monotonic clock unless a test sets
// another before the host starts.
void SetWindowHostClock(double (*now)());

}  // namespace zanthe
