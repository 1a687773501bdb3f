// The 8 x 16 glyphs of the 256 code-page-437 characters, taken from fonts in the forms the system
// ships: console fonts in PSF form (version 1 or 2, with a Unicode table) and fonts in the
// one-glyph-a-line hexadecimal form. Each character is taken from the first font handed over
// that has a glyph for its Unicode equivalent. Finding and reading the font files is left to
// platform/pixel_files/font_files.h, so that a host can also carry its glyphs in the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zanthe {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

struct VgaFont {
  // rows[ch][y]: bit 7 is the leftmost pixel.
  uint8_t rows[256][kGlyphHeight] = {};
  // Index into the list of font files of the file each character came from; -1 for none.
  int source[256] = {};
};

// Every character blank, from no font (source -1).
void ClearVgaFont(VgaFont& font);
// Takes from the bytes of one font the glyphs of the characters that have none yet, marking them
// as coming from font `fontIndex`. Codes 0, 32 and 255 are blanks on the PC and stay blank. False
// when the bytes are no font of a known form.
bool TakeGlyphs(const uint8_t* data, size_t size, int fontIndex, VgaFont& font);

}  // namespace zanthe
