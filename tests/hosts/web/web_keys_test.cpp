// The page's keys as the game sees them: function and cursor keys with the PC's scan codes,
// Alt+digit for the function keys, Ctrl-D, typed characters in code page 437, full screen, and
// the browser's own shortcuts left to the browser.
#include "hosts/web/web_keys.h"

#include <gtest/gtest.h>

namespace zanthe {
namespace {

using N = WebKeyName;

// A row has either a key name with character 0, or N::kNone with a typed character. For game keys
// just one of ch and scan is set, as the PC does it: F1 is scan 59, Ctrl+D is character 4 (D is
// 68, less 64).
TEST(WebKeysTest, KeysBecomeThePcKeysTheGameExpects) {
  // No modifiers held; not to be confused with N::kNone, which stands in the name column.
  constexpr uint8_t kNone = 0;
  const struct {
    const char* what;
    WebKeyName name;
    // A Unicode code point, while ch below is its code page 437 byte: U+00E9 becomes 130.
    char32_t character;
    // Flags joined with |, so one row can hold Ctrl and Shift together.
    uint8_t modifiers;
    WebKey::Action action;
    uint8_t ch;
    uint8_t scan;
  } cases[] = {
      {"F1", N::kF1, 0, kNone, WebKey::kGameKey, 0, 59},
      {"F5 (the help, not a reload)", N::kF5, 0, kNone, WebKey::kGameKey, 0, 63},
      {"F10", N::kF10, 0, kNone, WebKey::kGameKey, 0, 68},
      {"F11 switches full screen", N::kF11, 0, kNone, WebKey::kFullScreen, 0, 0},
      {"Alt+Enter switches full screen", N::kEnter, 0, kWebAlt, WebKey::kFullScreen, 0, 0},
      {"F12 stays the browser's", N::kF12, 0, kNone, WebKey::kBrowser, 0, 0},
      {"cursor up", N::kUp, 0, kNone, WebKey::kGameKey, 0, 72},
      {"cursor down", N::kDown, 0, kNone, WebKey::kGameKey, 0, 80},
      {"cursor left", N::kLeft, 0, kNone, WebKey::kGameKey, 0, 75},
      {"cursor right", N::kRight, 0, kNone, WebKey::kGameKey, 0, 77},
      {"Home", N::kHome, 0, kNone, WebKey::kGameKey, 0, 71},
      {"Delete", N::kDelete, 0, kNone, WebKey::kGameKey, 0, 83},
      {"Esc", N::kEscape, 0, kNone, WebKey::kGameKey, 27, 0},
      {"Enter", N::kEnter, 0, kNone, WebKey::kGameKey, 13, 0},
      {"Backspace", N::kBackspace, 0, kNone, WebKey::kGameKey, 8, 0},
      {"Tab", N::kTab, 0, kNone, WebKey::kGameKey, 9, 0},
      {"Shift+Tab", N::kTab, 0, kWebShift, WebKey::kGameKey, 0, 15},
      {"a digit", N::kNone, U'5', kNone, WebKey::kGameKey, '5', 0},
      {"a capital letter", N::kNone, U'Y', kWebShift, WebKey::kGameKey, 'Y', 0},
      {"the exclamation mark", N::kNone, U'!', kWebShift, WebKey::kGameKey, '!', 0},
      {"Alt+1 is F1", N::kNone, U'1', kWebAlt, WebKey::kGameKey, 0, 59},
      {"Alt+9 is F9", N::kNone, U'9', kWebAlt, WebKey::kGameKey, 0, 67},
      {"Alt+0 is F10", N::kNone, U'0', kWebAlt, WebKey::kGameKey, 0, 68},
      {"Alt+letter stays the browser's (its menus)", N::kNone, U'f', kWebAlt, WebKey::kBrowser, 0,
       0},
      {"Ctrl+D", N::kNone, U'd', kWebCtrl, WebKey::kGameKey, 4, 0},
      {"Ctrl+Shift+D", N::kNone, U'D', kWebCtrl | kWebShift, WebKey::kGameKey, 4, 0},
      {"Ctrl+R stays the browser's (reload)", N::kNone, U'r', kWebCtrl, WebKey::kBrowser, 0, 0},
      {"Meta+digit stays the browser's", N::kNone, U'1', kWebMeta, WebKey::kBrowser, 0, 0},
      {"AltGr (Ctrl+Alt) types its character", N::kNone, U'@', kWebCtrl | kWebAlt, WebKey::kGameKey,
       '@', 0},
      {"a letter of code page 437", N::kNone, U'\u00E9', kNone, WebKey::kGameKey, 130, 0},
      {"a character code page 437 lacks", N::kNone, U'\u20AC', kNone, WebKey::kBrowser, 0, 0},
      {"a control character", N::kNone, U'\u0001', kNone, WebKey::kBrowser, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The mapping gets all it needs from these three arguments, so the order of the rows does not
    // matter.
    const WebKey key = MapWebKey(c.name, c.character, c.modifiers);
    EXPECT_EQ(key.action, c.action);
    // The zeros in rows for the browser or full screen only fill the columns; what input holds for
    // those actions is not checked. The test looks at the expected action, so a game key mapped to
    // a wrong action still has its input compared.
    if (c.action != WebKey::kGameKey) continue;
    EXPECT_EQ(key.input.kind, HostInput::kKey);
    EXPECT_EQ(key.input.ch, c.ch);
    EXPECT_EQ(key.input.scan, c.scan);
  }
}

}  // namespace
}  // namespace zanthe
