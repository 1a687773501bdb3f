/*
 * Converts between numbers, typed keys, labels and screen attributes and the short texts that the
 * dialogues compare and write.
 */
#include "interface/text_forms.h"

#include <cmath>
#include <cstdio>

#include "game/types.h"
#include "platform/attribute.h"

namespace zanthe {

Text<kNumberTextSize> NumberText(double x) {
  char buf[32];
  // The floor comes first, so -2.5 gives "3"; callers write any minus sign themselves.
  std::snprintf(buf, sizeof buf, "%.0f", std::fabs(std::floor(x)));
  return Text<kNumberTextSize>(buf);
}

char DigitChar(int n) {
  return static_cast<char>(n + '0');
}

bool IsLowerLetter(std::string_view text) {
  return text >= "a" && text <= "z";
}

Text<2> ToUpperLetter(std::string_view text) {
  Text<2> t;
  if (!text.empty()) t.AddChar(static_cast<uint8_t>(static_cast<uint8_t>(text[0]) - ('a' - 'A')));
  return t;
}

bool LabelInRange(std::string_view text, int i, int j) {
  // Compared as strings: "10" also lies between "1" and "7", so callers wanting one digit check
  // the length too.
  return text >= CoordinateLabels[i] && text <= CoordinateLabels[j];
}

int ForegroundOfAttribute(int a) {
  const auto attribute = static_cast<uint8_t>(a);
  return AttributeForeground(attribute) + (AttributeBlinks(attribute) ? kBlinkingColour : 0);
}

int BackgroundOfAttribute(int a) {
  return AttributeBackground(static_cast<uint8_t>(a));
}

Text<2> KeyText(const KeyPress& key) {
  // Any other length leaves the text empty, meaning no key.
  Text<2> t;
  if (key.length == 1) t.AddChar(key.code);
  if (key.length == 2) t.AddChar(0).AddChar(key.scan);
  return t;
}

}  // namespace zanthe
