// The machine behind the platform layer. Only the platform layer talks to a host; the game
// calls the platform operations. Two hosts implement this: the terminal (ncurses) and the
// scripted host used by the tests. A third, the null host, serves the screenless engine tool.
#pragma once

#include <cstdint>

#include "platform/attribute.h"

namespace zanthe {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

// One text cell: a code-page-437 character and a text-mode attribute byte (platform/attribute.h).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = kPlainAttribute;
  bool operator==(const Cell&) const = default;
};

// The mouse pointer's diamond as a host shows it over a cell: bright white on the cell's
// background, not blinking.
inline constexpr uint8_t kPointerGlyph = 4;
constexpr Cell PointerCell(Cell under) {
  return Cell{kPointerGlyph, MakeAttribute(kBrightWhite, AttributeBackground(under.attr), false)};
}

// What a host needs to show the screen.
struct ScreenImage {
  Cell cells[kScreenRows][kScreenCols];
  int cursorRow = 1;  // 1-based
  int cursorCol = 1;
  int border = 0;          // border colour 0..7
  bool colourMode = true;  // false: draw as a monochrome adapter would
};

// One piece of input from the user.
struct HostInput {
  enum Kind : uint8_t { kNone, kKey, kMouse, kHangUp, kInterrupt };
  Kind kind = kNone;
  // kKey: ch != 0 is an ordinary key with that code; ch == 0 is an extended key with scan code.
  uint8_t ch = 0;
  uint8_t scan = 0;
  // kMouse: buttons held now (bit 0 left, bit 1 right), pointer cell (1-based), and whether the
  // report came from motion with no change of buttons.
  uint8_t buttons = 0;
  uint8_t row = 0;
  uint8_t col = 0;
  bool motion = false;
};

struct Host {
  // Monotonic seconds. The scripted host moves its virtual clock a little on every read.
  double (*now)() = nullptr;
  // Local wall-clock seconds since midnight, read once at start-up.
  double (*secondsSinceMidnight)() = nullptr;
  // Next input, without waiting; false when none is waiting.
  bool (*poll)(HostInput& input) = nullptr;
  // The program is idle: wait at most `seconds` or until input arrives.
  void (*idle)(double seconds) = nullptr;
  // Show the screen; `changed` is false when nothing changed since the last call.
  void (*present)(const ScreenImage& image, bool changed) = nullptr;
  // Sound device: play a square wave of `frequency` Hz (0 = silence) for `seconds`, after
  // everything handed over before. May be null (silent).
  void (*sound)(double frequency, double seconds) = nullptr;
  // Mouse reporting: switch on, return whether the host has a pointer. May be null.
  bool (*mouseStart)() = nullptr;
  // Draw (or stop drawing) the pointer on the cell under it.
  void (*mousePointer)(bool shown) = nullptr;
  // Leave the program: restore the host and end the process (the scripted host unwinds to the
  // test that started the run instead).
  void (*exit)(int code) = nullptr;
  // The program has begun its orderly exit (the saves come next). May be null.
  void (*exitBegins)() = nullptr;
  // A state file was stored or deleted, as the game wanted (`name` in the current directory):
  // a host that keeps the files elsewhere as well copies it now. May be null.
  void (*fileStored)(const char* name) = nullptr;
  // The screen shows no colours: the game starts in its monochrome look.
  bool monochrome = false;
  // Whether the host can show colours at all (asking for colour cannot make it).
  bool canShowColour = true;
};

}  // namespace zanthe
