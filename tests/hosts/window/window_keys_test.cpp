// The window's keyboard: SDL key presses and typed text become the PC keys the game reads.
#include <gtest/gtest.h>

#include "hosts/window/window_keys.h"

namespace zanthe {
namespace {

// Rows with ch 0 carry the key in scan: F1 to F10 run from 59 to 68, and Alt with 1 to 0 gives the
// same codes, so Alt+1 equals F1. Control with a letter gives its place in the alphabet, so Ctrl+D
// is 4. Only the Alt rows that reach the game expect dropText.
TEST(WindowKeysTest, KeyPressesBecomePcKeysAndTheWindowKeepsItsOwn) {
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    WindowKey::Action action;
    uint8_t ch, scan;
    bool dropText;
  };
  const auto game = WindowKey::kGameKey;
  for (const Case& c : {
           Case{SDLK_F1, 0, game, 0, 59, false},
           Case{SDLK_F10, 0, game, 0, 68, false},
           Case{SDLK_UP, 0, game, 0, 72, false},
           Case{SDLK_LEFT, 0, game, 0, 75, false},
           Case{SDLK_RIGHT, 0, game, 0, 77, false},
           Case{SDLK_DOWN, 0, game, 0, 80, false},
           Case{SDLK_ESCAPE, 0, game, 27, 0, false},
           Case{SDLK_RETURN, 0, game, 13, 0, false},
           Case{SDLK_KP_ENTER, 0, game, 13, 0, false},
           Case{SDLK_BACKSPACE, 0, game, 8, 0, false},
           Case{SDLK_d, KMOD_LCTRL, game, 4, 0, false},
           Case{SDLK_1, KMOD_LALT, game, 0, 59, true},
           Case{SDLK_0, KMOD_RALT, game, 0, 68, true},
           Case{SDLK_x, KMOD_LALT, game, 0, 45, true},
           Case{SDLK_F11, 0, WindowKey::kFullScreen, 0, 0, false},
           Case{SDLK_RETURN, KMOD_LALT, WindowKey::kFullScreen, 0, 0, false},
           Case{SDLK_KP_8, 0, game, 0, 72, false},  // the keypad without Num Lock
           Case{SDLK_KP_2, 0, game, 0, 80, false},
           Case{SDLK_KP_8, KMOD_NUM, WindowKey::kNothing, 0, 0, false},  // a digit, as text
           Case{SDLK_a, 0, WindowKey::kNothing, 0, 0, false},            // comes as text
           Case{SDLK_1, KMOD_LSHIFT, WindowKey::kNothing, 0, 0, false},
       }) {
    const WindowKey key = MapKeyPress(c.key, c.mod);
    EXPECT_EQ(key.action, c.action) << SDL_GetKeyName(c.key) << " mod " << c.mod;
    // For full-screen and ignored keys only the action is compared; the zeros and false in those
    // rows are not checked.
    if (c.action != game) continue;
    EXPECT_EQ(key.input.kind, HostInput::kKey);
    EXPECT_EQ(key.input.ch, c.ch) << SDL_GetKeyName(c.key) << " mod " << c.mod;
    EXPECT_EQ(key.input.scan, c.scan) << SDL_GetKeyName(c.key) << " mod " << c.mod;
    EXPECT_EQ(key.dropText, c.dropText) << SDL_GetKeyName(c.key) << " mod " << c.mod;
  }
}

TEST(WindowKeysTest, TypedTextBecomesCodePage437KeysAndTheRestIsDropped) {
  HostInput keys[8];
  // Five UTF-8 characters go in and four keys come out: the two-byte é becomes 130 and Ä 142,
  // while the three-byte euro sign has no place in code page 437 and yields no key.
  const int count = MapText("y\xC3\xA9\xE2\x82\xAC!\xC3\x84", keys, 8);  // "yé€!Ä"
  // This must stop the test on a mismatch, because count bounds the loop that indexes the four
  // expected values.
  ASSERT_EQ(count, 4);
  const uint8_t expected[] = {'y', 130, '!', 142};
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(keys[i].kind, HostInput::kKey);
    EXPECT_EQ(keys[i].ch, expected[i]) << i;
  }
  EXPECT_EQ(MapText("abc", keys, 2), 2) << "never more than there is room for";
  // 0xC3 opens a two-byte sequence; without its second byte no key is produced.
  EXPECT_EQ(MapText("\xC3", keys, 8), 0) << "a character cut short";
}

}  // namespace
}  // namespace zanthe
