// Glyphs for the code-page-437 characters of the text screen: the Unicode character a UTF-8
// terminal shows, and a plain ASCII stand-in for terminals that cannot show Unicode.
#pragma once

#include <cstdint>

namespace zanthe {

// The Unicode code point shown for a character; 0 and 32 are blanks.
char32_t Cp437ToUnicode(uint8_t ch);
// A printable ASCII character (32..126) that looks like the glyph, for non-UTF-8 terminals.
char Cp437ToAscii(uint8_t ch);

}  // namespace zanthe
