// Runs the real program in-process on the window host, with SDL's offscreen video driver, and
// plays it through SDL events pushed into SDL's queue: the same path as a person's keys and
// clicks. Steps wait (in real time) for something on the screen, then act; the window's pixels
// can be read back at any step.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/text_mode_image.h"

namespace zanthe::testing {

class WindowDriver {
 public:
  using Condition = std::function<bool()>;
  using Action = std::function<void()>;

  WindowDriver();
  ~WindowDriver();
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  // Runs `action` once `condition` holds and `delay` seconds more have passed. Steps added by
  // an action come right after it.
  WindowDriver& When(Condition condition, Action action, double delay = 0.3);
  WindowDriver& OnScreen(const std::string& text, Action action, double delay = 0.3);
  // Runs the program until it leaves; the exit code, or -1 when `limit` seconds passed first.
  int Run(const std::string& commandLine, double limit = 90);
  bool ScriptDone() const { return next_ == steps_.size(); }

  // ---- The screen as the program keeps it, and as the window shows it
  static bool ScreenShows(const std::string& text);
  static std::string Text(int row, int col, int length);
  static Cell At(int row, int col);
  static std::string Dump();  // the whole screen as text, for failure messages
  struct Shot {
    int width = 0;
    int height = 0;
    FrameLayout layout;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    // Pixel (x, y) of text cell (row, col), in unscaled cell pixels.
    uint32_t CellPixel(int row, int col, int x, int y) const;
    // The glyph's 16 rows as bits (bit 7 left), from the pixels of foreground colour `fg`.
    std::vector<uint8_t> CellBits(int row, int col, uint32_t fg) const;
  };
  static Shot TakeShot();  // draws what waits to be drawn first

  // ---- Input through SDL's event queue
  static void Press(SDL_Keycode key, uint16_t modifiers = 0);
  static void Type(const std::string& text);
  static void MoveTo(int x, int y);
  static void Click(int row, int col, uint8_t button = SDL_BUTTON_LEFT);
  static void ClickPixel(int x, int y, uint8_t button = SDL_BUTTON_LEFT);
  static void CloseWindow();

  // Host hooks (public for the C-style callbacks).
  void Step();

 private:
  struct Entry {
    Condition condition;
    Action action;
    double delay = 0;
    double seenAt = -1;
  };
  std::vector<Entry> steps_;
  size_t next_ = 0;
  int insertAt_ = -1;  // where the steps an action adds go
};

}  // namespace zanthe::testing
