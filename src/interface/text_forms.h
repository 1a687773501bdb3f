// The forms in which the game writes numbers and reads what was typed: whole numbers without a
// sign, the labels "0" to "K" of rows, columns and choices, keys as text, and attribute bytes.
#pragma once

#include <string_view>

#include "platform/platform.h"
#include "platform/text.h"

namespace zanthe {

inline constexpr int kDecimalBase = 10;
// The capacity of a number's text.
inline constexpr int kNumberTextSize = 24;

// The labels of rows, columns and the other numbered choices, "0" to "K".
inline constexpr const char* CoordinateLabels[21] = {"0", "1", "2", "3", "4", "5", "6",
                                                     "7", "8", "9", "A", "B", "C", "D",
                                                     "E", "F", "G", "H", "I", "J", "K"};

// The magnitude of the whole part of x, in digits.
Text<kNumberTextSize> NumberText(double x);
char DigitChar(int n);
bool IsLowerLetter(std::string_view text);
Text<2> ToUpperLetter(std::string_view text);
// Whether the text lies between the labels i and j, inclusive.
bool LabelInRange(std::string_view text, int i, int j);
// The key as the questions compare it: one character, or code 0 and the scan code.
Text<2> KeyText(const KeyPress& key);
// The foreground (16 added for blinking) and the background of an attribute byte.
int ForegroundOfAttribute(int a);
int BackgroundOfAttribute(int a);

}  // namespace zanthe
