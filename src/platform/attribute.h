// The text-mode attribute byte of a screen cell: bits 0-3 the foreground colour (0..15, 8 and up
// the bright ones), bits 4-6 the background colour (0..7), bit 7 blinking.
#pragma once

#include <cstdint>

namespace zanthe {

inline constexpr uint8_t kForegroundBits = 0x0F;
inline constexpr uint8_t kBackgroundBits = 0x70;
inline constexpr int kBackgroundShift = 4;
inline constexpr uint8_t kAttributeBlinkBit = 0x80;
// Of a colour number: the bright half of the sixteen, and the eight colours without it.
inline constexpr int kBrightColour = 8;
inline constexpr int kBaseColours = 7;
inline constexpr int kBrightWhite = 15;
// A current foreground colour (SetColour's) of this and above blinks: 16 added to the colour.
inline constexpr int kBlinkingColour = 16;
// A current foreground colour is one of 0..31.
inline constexpr int kForegroundNumbers = kBlinkingColour | kForegroundBits;

// White on black, the attribute of a cleared screen.
inline constexpr int kPlainForeground = kBaseColours;
inline constexpr int kPlainBackground = 0;
inline constexpr uint8_t kPlainAttribute = 0x07;

constexpr int AttributeForeground(uint8_t attribute) {
  return attribute & kForegroundBits;
}
constexpr int AttributeBackground(uint8_t attribute) {
  return (attribute & kBackgroundBits) >> kBackgroundShift;
}
constexpr bool AttributeBlinks(uint8_t attribute) {
  return (attribute & kAttributeBlinkBit) != 0;
}
constexpr uint8_t MakeAttribute(int foreground, int background, bool blink) {
  return static_cast<uint8_t>((foreground & kForegroundBits) |
                              ((background << kBackgroundShift) & kBackgroundBits) |
                              (blink ? kAttributeBlinkBit : 0));
}

}  // namespace zanthe
