/*
 * Walks the cells row by row and appends each character's UTF-8 form at the running length,
 * ignoring attributes.
 */
#include "hosts/web/screen_text.h"

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace zanthe {
namespace {

constexpr char32_t kNoBreakSpace = 0xA0;  // the PC's blank at 255

}  // namespace

int ScreenTextUtf8(const ScreenImage& image, char (&out)[kScreenTextBytes]) {
  int length = 0;
  for (const auto& line : image.cells) {
    for (const Cell& cell : line) {
      const char32_t c = Cp437ToUnicode(cell.ch);
      length += EncodeUtf8(c == kNoBreakSpace ? U' ' : c, out + length);
    }
    out[length++] = '\n';
  }
  // No NUL is written: the length alone marks the end.
  return length;
}

}  // namespace zanthe
