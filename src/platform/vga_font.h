// The 8 x 16 glyphs of the 256 code-page-437 characters, read from font files that the system
// ships: console fonts in PSF form (version 1 or 2, gzip-compressed or plain, with a Unicode
// table) and fonts in the one-glyph-a-line hexadecimal form. Each character is taken from the
// first font in the list that has a glyph for its Unicode equivalent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zanthe {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

struct VgaFont {
  // rows[ch][y]: bit 7 is the leftmost pixel.
  uint8_t rows[256][kGlyphHeight] = {};
  // Index into the list of font files of the file each character came from; -1 for none.
  int source[256] = {};
};

// The font files looked for when ZANTHE_FONTS is not set, in order of preference.
std::vector<std::string> DefaultFontPaths();
// The font files to use: the colon-separated list in ZANTHE_FONTS, else the defaults.
std::vector<std::string> FontPaths();

// Loads every character it can from `paths`; files that are missing or not fonts of a known
// form are skipped. A file that is there but is no regular file (a FIFO, a device, a
// directory), is larger than any font or cannot be read is skipped at once, with one line in the
// log. False, with one line naming the files in `error`, when not one file could be read.
// Characters that no file has stay blank (source -1). Codes 0, 32 and 255 are blanks on the PC and
// are left blank here too.
bool LoadVgaFont(const std::vector<std::string>& paths, VgaFont& font, std::string& error);

}  // namespace zanthe
