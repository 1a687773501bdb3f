#include "hosts/web/screen_text.h"

#include "platform/cp437.h"

namespace zanthe {
namespace {

constexpr char32_t kOneByteLimit = 0x80;
constexpr char32_t kTwoByteLimit = 0x800;
constexpr char32_t kNoBreakSpace = 0xA0;  // the PC's blank at 255

// Appends one character of the Basic Multilingual Plane, which every code-page-437 glyph is in.
int PutUtf8(char32_t c, char* out) {
  if (c < kOneByteLimit) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < kTwoByteLimit) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}

}  // namespace

int ScreenTextUtf8(const ScreenImage& image, char (&out)[kScreenTextBytes]) {
  int length = 0;
  for (const auto& line : image.cells) {
    for (const Cell& cell : line) {
      const char32_t c = Cp437ToUnicode(cell.ch);
      length += PutUtf8(c == kNoBreakSpace ? U' ' : c, out + length);
    }
    out[length++] = '\n';
  }
  return length;
}

}  // namespace zanthe
