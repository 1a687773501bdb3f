// What the page's keyboard means to the game: the browser's key presses turned into the PC keys
// the platform expects (ordinary characters in code page 437, or code 0 with a scan code), and
// the keys the page keeps for itself. Pure, so that it is tested without a browser.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace zanthe {

// The named keys of the browser (KeyboardEvent.key) that the game knows; the page's script
// sends their numbers.
enum class WebKeyName : uint8_t {
  kNone = 0,  // a key that types a character, or one the game does not know
  kF1,        // kF1 .. kF12 in order
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kEscape,
  kEnter,
  kBackspace,
  kTab,
};

// Modifier bits as the page's script sends them.
inline constexpr uint8_t kWebShift = 1;
inline constexpr uint8_t kWebCtrl = 2;
inline constexpr uint8_t kWebAlt = 4;
inline constexpr uint8_t kWebMeta = 8;

struct WebKey {
  enum Action : uint8_t {
    kBrowser,     // not the game's: the browser keeps its own action
    kGameKey,     // `input` goes to the game; the browser's action is prevented
    kFullScreen,  // the page switches full screen
  };
  Action action = kBrowser;
  HostInput input;
};

// A key press: `name` for a named key, else `character`, the Unicode character the key types in
// the keyboard's layout (for Alt and Ctrl combinations the letter or digit on the key). F11 and
// Alt+Enter switch full screen; Alt+1 .. Alt+0 stand for F1 .. F10 and Ctrl+D is the control
// character 4. The browser keeps the rest of its shortcuts (Ctrl+R, Alt+F, Meta+anything, F12).
WebKey MapWebKey(WebKeyName name, char32_t character, uint8_t modifiers);

}  // namespace zanthe
