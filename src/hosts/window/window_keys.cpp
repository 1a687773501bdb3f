/*
 * Turns SDL key presses and typed UTF-8 into the key records the game reads, by two separate
 * paths. MapKeyPress handles presses by key code and modifiers, trying its cases in a fixed order
 * in which the first match wins. MapText handles the characters that SDL delivers as text. A press
 * whose text must not arrive as a second key carries dropText, which the caller has to honour. No
 * state is kept here.
 */
#include "hosts/window/window_keys.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/scan_codes.h"
#include "platform/utf8.h"

namespace zanthe {
namespace {

WindowKey Key(uint8_t ch) {
  WindowKey out;
  out.action = WindowKey::kGameKey;
  out.input.kind = HostInput::kKey;
  out.input.ch = ch;
  return out;
}

WindowKey Extended(uint8_t scan) {
  WindowKey out = Key(0);
  out.input.scan = scan;
  return out;
}

// The keypad with Num Lock off is the cursor and editing block, as on a PC.
SDL_Keycode KeypadAsCursor(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_8:
      return SDLK_UP;
    case SDLK_KP_2:
      return SDLK_DOWN;
    case SDLK_KP_4:
      return SDLK_LEFT;
    case SDLK_KP_6:
      return SDLK_RIGHT;
    case SDLK_KP_7:
      return SDLK_HOME;
    case SDLK_KP_1:
      return SDLK_END;
    case SDLK_KP_9:
      return SDLK_PAGEUP;
    case SDLK_KP_3:
      return SDLK_PAGEDOWN;
    case SDLK_KP_0:
      return SDLK_INSERT;
    case SDLK_KP_PERIOD:
      return SDLK_DELETE;
    default:
      return key;
  }
}

uint8_t ScanOf(SDL_Keycode key) {
  // Relies on F1 to F10 being consecutive in both numberings: F3 gives kScanF1 + 2.
  if (key >= SDLK_F1 && key <= SDLK_F10) return static_cast<uint8_t>(kScanF1 + (key - SDLK_F1));
  switch (key) {
    case SDLK_F12:
      return kScanF12;
    case SDLK_UP:
      return kScanUp;
    case SDLK_DOWN:
      return kScanDown;
    case SDLK_LEFT:
      return kScanLeft;
    case SDLK_RIGHT:
      return kScanRight;
    case SDLK_HOME:
      return kScanHome;
    case SDLK_END:
      return kScanEnd;
    case SDLK_PAGEUP:
      return kScanPageUp;
    case SDLK_PAGEDOWN:
      return kScanPageDown;
    case SDLK_INSERT:
      return kScanInsert;
    case SDLK_DELETE:
      return kScanDelete;
    default:
      // 0 means "no scan code", and MapKeyPress then goes on to its other cases.
      return 0;
  }
}

}  // namespace

WindowKey MapKeyPress(SDL_Keycode key, uint16_t modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  // Tested first, since Alt+Enter would otherwise reach the game as a plain Enter below.
  if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
    WindowKey out;
    out.action = WindowKey::kFullScreen;
    return out;
  }
  // Must come before ScanOf: keypad 8 becomes SDLK_UP and so yields kScanUp. With Num Lock on it
  // matches nothing below.
  if ((modifiers & KMOD_NUM) == 0) key = KeypadAsCursor(key);
  if (const uint8_t scan = ScanOf(key)) return Extended(scan);
  switch (key) {
    case SDLK_ESCAPE:
      return Key(kEscKey);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key(kEnterKey);
    case SDLK_BACKSPACE:
      return Key(kBackspaceKey);
    case SDLK_TAB:
      return shift ? Extended(kScanBackTab) : Key(kTabKey);
    default:
      break;
  }
  // Ctrl and Alt together match neither this branch nor the next, so text typed with both held
  // still arrives through MapText.
  if (alt && !ctrl) {
    WindowKey out;
    if (key >= SDLK_0 && key <= SDLK_9) {  // Alt+1..Alt+9, Alt+0 stand for F1..F10
      out = Extended(AltDigitScan(static_cast<int>(key - SDLK_0)));
    } else if (key >= SDLK_a && key <= SDLK_z) {
      // The index runs from 0 for a to 25 for z.
      out = Extended(kAltLetterScan[key - SDLK_a]);
    } else {
      return WindowKey{};
    }
    out.dropText = true;
    return out;
  }
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) {
    return Key(static_cast<uint8_t>(key - SDLK_a + 1));  // Ctrl-A is 1, Ctrl-D is 4
  }
  return WindowKey{};
}

int MapText(const char* utf8, HostInput* out, int capacity) {
  const auto* s = reinterpret_cast<const uint8_t*>(utf8);
  size_t left = std::strlen(utf8);
  int count = 0;
  while (count < capacity && left > 0) {
    const Utf8Char decoded = DecodeUtf8(s, left);
    s += decoded.length;
    left -= static_cast<size_t>(decoded.length);
    const uint8_t ch = UnicodeToCp437(decoded.codePoint);
    // A dropped character takes no slot, so capacity counts only the keys written.
    if (ch == 0) continue;
    out[count] = HostInput{};
    out[count].kind = HostInput::kKey;
    out[count].ch = ch;
    ++count;
  }
  return count;
}

}  // namespace zanthe
