// What the window's keyboard means to the game: SDL key presses and typed text turned into the
// PC keys the platform expects (ordinary characters, or code 0 with a scan code), and the keys
// the window keeps for itself.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/host.h"

namespace zanthe {

struct WindowKey {
  enum Action : uint8_t { kNothing, kGameKey, kFullScreen };
  Action action = kNothing;
  HostInput input;
  // The text input that the same press may produce must be dropped (Alt+digit, Alt+letter).
  bool dropText = false;
};

// A key press: function, cursor and editing keys, Esc, Enter, Backspace, Tab, Ctrl+letter,
// Alt+digit (F1..F10) and Alt+letter. Printable keys give nothing here: their characters come
// as text input, in the keyboard layout's characters; so do the keypad's digits with Num Lock
// on (off, the keypad is the cursor block). F11 and Alt+Enter switch full screen.
WindowKey MapKeyPress(SDL_Keycode key, uint16_t modifiers);

// The code-page-437 keys for typed UTF-8 text, at most `capacity`; characters that code page
// 437 lacks and control characters are dropped. Returns the count.
int MapText(const char* utf8, HostInput* out, int capacity);

}  // namespace zanthe
