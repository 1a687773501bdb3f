// UTF-8: decoding for the hosts that read it (a terminal's input, a window's typed text, the
// Unicode tables of font files), encoding for the web page's text mirror.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zanthe {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Whether a byte continues a character rather than starting one.
inline constexpr bool IsUtf8Continuation(uint8_t b) {
  constexpr uint8_t kMarkerMask = 0xC0;
  constexpr uint8_t kContinuation = 0x80;
  return (b & kMarkerMask) == kContinuation;
}

// The length a character announces by its first byte: 1 for ASCII and for a byte that starts no
// character (a continuation byte, 0xF8 and above).
int Utf8Length(uint8_t lead);
struct Utf8Char {
  char32_t codePoint = kReplacementCharacter;
  int length = 1;  // the bytes it takes
  bool valid = false;
};
// Decodes the character at the start of `bytes` (`size` > 0). A broken character (a byte that
// starts none, a continuation byte missing or cut off) is not valid, shows as
// kReplacementCharacter and takes the bytes up to the one that broke it, at least one.
Utf8Char DecodeUtf8(const uint8_t* bytes, size_t size);

// Writes a character of the Basic Multilingual Plane (below U+10000, where every glyph of code
// page 437 is) as one to three bytes at `out`; returns how many.
int EncodeUtf8(char32_t c, char* out);

}  // namespace zanthe
