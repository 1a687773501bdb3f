// The PC keyboard's codes as every host reports its keys: the character codes of the keys that
// have no character of their own, and the scan codes of the extended keys, which PollKey hands
// to the game after a code 0.
#pragma once

#include <cstdint>

namespace zanthe {

inline constexpr uint8_t kBackspaceKey = 8;
inline constexpr uint8_t kTabKey = 9;
inline constexpr uint8_t kEnterKey = 13;
inline constexpr uint8_t kEscKey = 27;

inline constexpr uint8_t kScanF1 = 59;  // F1..F10 are 59..68
inline constexpr uint8_t kScanF10 = 68;
inline constexpr uint8_t kScanF11 = 133;
inline constexpr uint8_t kScanF12 = 134;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPageUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPageDown = 81;
inline constexpr uint8_t kScanInsert = 82;
inline constexpr uint8_t kScanDelete = 83;
inline constexpr uint8_t kScanBackTab = 15;
// Alt + a..z as a PC keyboard reports them.
inline constexpr uint8_t kAltLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                               49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Function key n (1..10): F1..F10, which Alt+1..Alt+9 and Alt+0 also stand for.
inline constexpr int kFunctionKeys = 10;
inline constexpr uint8_t FunctionKeyScan(int n) {
  return static_cast<uint8_t>(kScanF1 + n - 1);
}
// The function key that Alt and a digit (0..9) stand for: Alt+1 is F1, Alt+0 is F10.
inline constexpr uint8_t AltDigitScan(int digit) {
  return FunctionKeyScan(digit == 0 ? kFunctionKeys : digit);
}

}  // namespace zanthe
