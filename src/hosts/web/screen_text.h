// The screen's text for the page's mirror element (read by screen readers and tests): 25 lines
// of 80 characters, the code-page-437 characters as their Unicode equivalents, in UTF-8.
#pragma once

#include "platform/host.h"

namespace zanthe {

// Bytes of the longest mirror: every character three bytes in UTF-8, and a line feed per line.
inline constexpr int kScreenTextBytes = kScreenRows * (kScreenCols * 3 + 1);

// Writes the text of `image` into `out` (lines ended by a line feed, the last one too) and
// returns its length in bytes.
int ScreenTextUtf8(const ScreenImage& image, char (&out)[kScreenTextBytes]);

}  // namespace zanthe
