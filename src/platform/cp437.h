// Glyphs for the code-page-437 characters of the text screen: the Unicode character a UTF-8
// terminal shows, a plain ASCII stand-in for terminals that cannot show Unicode, and the way
// back from a typed character.
#pragma once

#include <cstdint>

namespace zanthe {

// The Unicode code point shown for a character; 0 and 32 are blanks.
char32_t Cp437ToUnicode(uint8_t ch);
// A printable ASCII character (32..126) that looks like the glyph, for non-UTF-8 terminals.
char Cp437ToAscii(uint8_t ch);
// The character a typed Unicode character is: printable ASCII as it is, the rest by its glyph
// (not 255, the PC's second blank); 0 when code page 437 lacks it or it is a control character.
uint8_t UnicodeToCp437(char32_t c);

}  // namespace zanthe
