// Everything the window host keeps between calls, in one record: the window and its canvas, what
// it shows and has drawn, the pointer, the input waiting for the game, and the X errors seen.
// Only the game's thread touches it (Xlib's error handlers run on it too).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/host.h"
#include "platform/host_clock.h"
#include "platform/input_queue.h"
#include "platform/text_mode_image.h"
#include "platform/vga_font.h"

namespace zanthe {

inline constexpr int kWindowQueueSize = 512;
// The frame rate where the desktop does not tell its own.
inline constexpr double kDefaultFrameRate = 60;
// No margin colour (0xRRGGBB) is this: the margin must be drawn.
inline constexpr uint32_t kNoMarginDrawn = 0xFFFFFFFF;

// What a cell of the window shows now, blink phases included.
struct DrawnCell {
  Cell cell;
  bool glyphShown = false;
  bool cursor = false;
  bool operator==(const DrawnCell&) const = default;
};

// Kept for the whole process: Xlib's handlers stay in place once set, and a lost display stays
// lost.
struct XErrorState {
  int caught = 0;            // X errors caught since the program started
  bool displayLost = false;  // the connection to the display is gone
};

struct WindowHostState {
  bool active = false;
  SDL_Window* window = nullptr;
  SDL_Surface* canvas = nullptr;  // what the window shows, drawn here and copied to the window
  VgaFont font;
  double (*now)() = MonotonicNow;  // the clock of frames and blink phases
  double startTime = 0;            // blink phases count from here
  double frameInterval = 1.0 / kDefaultFrameRate;
  double lastDraw = -1.0;
  double lastPump = -1.0;

  // Drawing.
  ScreenImage image;  // the latest screen from the platform
  bool dirty = true;
  bool fullRedraw = true;
  FrameLayout layout;
  uint32_t drawnMargin = kNoMarginDrawn;
  int xErrorsSeen = 0;  // X errors caught up to the last frame
  DrawnCell drawn[kScreenRows][kScreenCols];

  // The pointer.
  bool pointerShown = false;   // the game shows its pointer
  bool pointerInside = false;  // the real pointer is over the text area
  int pointerRow = 1;
  int pointerCol = 1;
  uint8_t buttons = 0;         // buttons held that the game was told of
  uint8_t ignoredButtons = 0;  // buttons pressed in the margin, ignored until released

  // Input.
  InputQueue<kWindowQueueSize> queue;
  bool hangUpReported = false;
  bool dropText = false;  // the next text input belongs to a key already handled

  XErrorState xErrors;
};

// The one window host of the process.
extern WindowHostState windowHost;

}  // namespace zanthe
