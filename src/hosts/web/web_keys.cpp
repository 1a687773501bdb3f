/*
 * Turns one browser key press into an action and, for a game key, the input to queue. MapWebKey
 * tests Meta first, then the full screen keys, keys with a scan code, the other named keys, and
 * last the typed character with Ctrl and Alt. The first match returns, so the order decides which
 * rule wins. No state is kept between calls.
 */
#include "hosts/web/web_keys.h"

#include "platform/cp437.h"
#include "platform/scan_codes.h"

namespace zanthe {
namespace {

constexpr uint8_t kCtrlD = 4;  // the one control key the game reads

WebKey Key(uint8_t ch) {
  WebKey out;
  out.action = WebKey::kGameKey;
  out.input.kind = HostInput::kKey;
  out.input.ch = ch;
  return out;
}

WebKey Extended(uint8_t scan) {
  WebKey out = Key(0);
  out.input.scan = scan;
  return out;
}

uint8_t ScanOf(WebKeyName name) {
  const auto number = static_cast<int>(name);
  if (name >= WebKeyName::kF1 && name <= WebKeyName::kF10) {
    // Needs the function keys consecutive in both numberings: kF3 is two past kF1, so it gives
    // kScanF1 + 2.
    return static_cast<uint8_t>(kScanF1 + number - static_cast<int>(WebKeyName::kF1));
  }
  switch (name) {
    case WebKeyName::kUp:
      return kScanUp;
    case WebKeyName::kDown:
      return kScanDown;
    case WebKeyName::kLeft:
      return kScanLeft;
    case WebKeyName::kRight:
      return kScanRight;
    case WebKeyName::kHome:
      return kScanHome;
    case WebKeyName::kEnd:
      return kScanEnd;
    case WebKeyName::kPageUp:
      return kScanPageUp;
    case WebKeyName::kPageDown:
      return kScanPageDown;
    case WebKeyName::kInsert:
      return kScanInsert;
    case WebKeyName::kDelete:
      return kScanDelete;
    default:
      return 0;
  }
}

char32_t Lower(char32_t c) {
  return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

}  // namespace

WebKey MapWebKey(WebKeyName name, char32_t character, uint8_t modifiers) {
  const bool alt = (modifiers & kWebAlt) != 0;
  const bool ctrl = (modifiers & kWebCtrl) != 0;
  const bool shift = (modifiers & kWebShift) != 0;
  if ((modifiers & kWebMeta) != 0) return WebKey{};
  if (name == WebKeyName::kF11 || (alt && name == WebKeyName::kEnter)) {
    WebKey out;
    out.action = WebKey::kFullScreen;
    return out;
  }
  // Modifiers are not looked at here, so Ctrl+Left gives the same key as Left; 0 means no scan
  // code and falls through.
  if (const uint8_t scan = ScanOf(name)) return Extended(scan);
  switch (name) {
    case WebKeyName::kEscape:
      return Key(kEscKey);
    case WebKeyName::kEnter:
      return Key(kEnterKey);
    case WebKeyName::kBackspace:
      return Key(kBackspaceKey);
    case WebKeyName::kTab:
      return shift ? Extended(kScanBackTab) : Key(kTabKey);
    case WebKeyName::kNone:
      break;
    default:
      return WebKey{};  // F12 and the like
  }
  // Folded so that Ctrl+D matches with Shift or Caps Lock too; typed text below keeps its own
  // case.
  const char32_t key = Lower(character);
  if (alt && !ctrl) {
    if (key >= U'0' && key <= U'9') return Extended(AltDigitScan(static_cast<int>(key - U'0')));
    return WebKey{};  // the browser's menus
  }
  if (ctrl && !alt) {
    if (key == U'd') return Key(kCtrlD);
    return WebKey{};  // reload, copy, zoom ... stay the browser's
  }
  // AltGr arrives as Ctrl+Alt with the character it types.
  const uint8_t ch = UnicodeToCp437(character);
  // Code 0 would announce a scan code, so a character that maps to 0 is left to the browser.
  if (ch == 0) return WebKey{};
  return Key(ch);
}

}  // namespace zanthe
