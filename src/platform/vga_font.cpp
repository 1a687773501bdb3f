#include "platform/vga_font.h"

#include <cstring>
#include <span>
#include <string_view>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace zanthe {
namespace {

// PSF version 1: two magic bytes; its table gives each glyph's 16-bit code points, a sequence
// of several after kPsf1SequenceStart, the glyph's list ended by kPsf1TableEnd.
constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr char32_t kPsf1TableEnd = 0xFFFF;
constexpr char32_t kPsf1SequenceStart = 0xFFFE;
// PSF version 2: a 32-bit magic number; its table gives UTF-8 characters, the same way.
constexpr uint32_t kPsf2Magic = 0x864AB572u;
constexpr uint8_t kPsf2TableEnd = 0xFF;
constexpr uint8_t kPsf2SequenceStart = 0xFE;
// No glyph has this code point (beyond Unicode): the character keeps no glyph of a file.
constexpr char32_t kNoCodePoint = 0xFFFFFFFF;
constexpr int kHexLetters = 10;  // 'A' and 'a' are 10

// The code points still wanted, by character, and where their glyphs go.
struct Wanted {
  char32_t codePoint[256];
  VgaFont* font;
  int fileIndex;
  void Take(char32_t glyphCodePoint, const uint8_t* rows) {
    for (int ch = 0; ch < 256; ++ch) {
      if (codePoint[ch] != glyphCodePoint || font->source[ch] >= 0) continue;
      std::memcpy(font->rows[ch], rows, kGlyphHeight);
      font->source[ch] = fileIndex;
    }
  }
};

uint32_t Little32(const uint8_t* p) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// Version 1: a 4-byte header, 256 or 512 glyphs of `charsize` rows 8 pixels wide, then (when
// the mode says so) per glyph a list of 16-bit code points, sequences after FFFE, ended by FFFF.
bool ReadPsf1(std::span<const uint8_t> d, Wanted& wanted) {
  if (d.size() < 4 || d[0] != kPsf1Magic[0] || d[1] != kPsf1Magic[1]) return false;
  const int mode = d[2];
  const int height = d[3];
  const size_t count = (mode & 1) != 0 ? 512 : 256;
  if (height != kGlyphHeight || (mode & 2) == 0) return false;  // 8 x 16 with a table only
  size_t at = 4 + count * kGlyphHeight;
  if (d.size() < at) return false;
  for (size_t glyph = 0; glyph < count && at + 1 < d.size(); ++glyph) {
    bool inSequence = false;
    while (at + 1 < d.size()) {
      const auto value = static_cast<char32_t>(d[at] | (d[at + 1] << 8));
      at += 2;
      if (value == kPsf1TableEnd) break;
      if (value == kPsf1SequenceStart) inSequence = true;
      if (!inSequence) wanted.Take(value, &d[4 + glyph * kGlyphHeight]);
    }
  }
  return true;
}

// Version 2: a 32-byte header with the glyph count, size and dimensions, the glyphs, then per
// glyph UTF-8 characters, sequences after FE, ended by FF.
bool ReadPsf2(std::span<const uint8_t> d, Wanted& wanted) {
  if (d.size() < 32 || Little32(d.data()) != kPsf2Magic) return false;
  const uint32_t headerSize = Little32(&d[8]);
  const uint32_t flags = Little32(&d[12]);
  const uint32_t count = Little32(&d[16]);
  const uint32_t bytesPerGlyph = Little32(&d[20]);
  const uint32_t height = Little32(&d[24]);
  const uint32_t width = Little32(&d[28]);
  if (width != kGlyphWidth || height != kGlyphHeight || bytesPerGlyph != kGlyphHeight) return false;
  if ((flags & 1) == 0 || count > 65536) return false;
  size_t at = static_cast<size_t>(headerSize) + static_cast<size_t>(count) * bytesPerGlyph;
  if (headerSize < 32 || d.size() < at) return false;
  for (uint32_t glyph = 0; glyph < count && at < d.size(); ++glyph) {
    bool inSequence = false;
    while (at < d.size()) {
      const uint8_t b = d[at];
      if (b == kPsf2TableEnd) {
        ++at;
        break;
      }
      if (b == kPsf2SequenceStart) {
        inSequence = true;
        ++at;
        continue;
      }
      const Utf8Char ch = DecodeUtf8(&d[at], d.size() - at);
      at += static_cast<size_t>(ch.length);
      if (ch.valid && !inSequence)
        wanted.Take(ch.codePoint, &d[headerSize + glyph * bytesPerGlyph]);
    }
  }
  return true;
}

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + kHexLetters;
  if (c >= 'a' && c <= 'f') return c - 'a' + kHexLetters;
  return -1;
}

// One glyph a line: the code point in hexadecimal, a colon, then the rows in hexadecimal, 32
// digits for an 8 x 16 glyph (64 for the wide ones, which a text cell cannot show).
bool ReadHex(std::span<const uint8_t> d, Wanted& wanted) {
  size_t at = 0;
  int glyphs = 0;
  while (at < d.size()) {
    size_t end = at;
    while (end < d.size() && d[end] != '\n') ++end;
    std::string_view line(reinterpret_cast<const char*>(&d[at]), end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 8) {
      if (line.empty()) continue;
      return false;  // not a font of this form
    }
    char32_t codePoint = 0;
    for (size_t i = 0; i < colon; ++i) {
      const int digit = HexDigit(static_cast<uint8_t>(line[i]));
      if (digit < 0) return false;
      codePoint = codePoint * 16 + static_cast<char32_t>(digit);
    }
    const std::string_view digits = line.substr(colon + 1);
    if (digits.size() != size_t{2} * kGlyphHeight) continue;
    uint8_t rows[kGlyphHeight];
    bool valid = true;
    for (int y = 0; y < kGlyphHeight; ++y) {
      const size_t digit = 2 * static_cast<size_t>(y);
      const int high = HexDigit(static_cast<uint8_t>(digits[digit]));
      const int low = HexDigit(static_cast<uint8_t>(digits[digit + 1]));
      valid = valid && high >= 0 && low >= 0;
      rows[y] = static_cast<uint8_t>(high * 16 + low);
    }
    if (!valid) return false;
    ++glyphs;
    wanted.Take(codePoint, rows);
  }
  return glyphs > 0;
}

}  // namespace

void ClearVgaFont(VgaFont& font) {
  font = VgaFont{};
  for (int& source : font.source) source = -1;
}

bool TakeGlyphs(const uint8_t* data, size_t size, int fontIndex, VgaFont& font) {
  Wanted wanted{};
  wanted.font = &font;
  wanted.fileIndex = fontIndex;
  for (int ch = 0; ch < 256; ++ch) wanted.codePoint[ch] = Cp437ToUnicode(static_cast<uint8_t>(ch));
  // The blanks of the PC stay blank whatever a font draws for their code points.
  for (const int blank : {0, 32, 255}) wanted.codePoint[blank] = kNoCodePoint;
  const std::span<const uint8_t> bytes(data, size);
  return ReadPsf1(bytes, wanted) || ReadPsf2(bytes, wanted) || ReadHex(bytes, wanted);
}

}  // namespace zanthe
