#include "hosts/terminal/terminal_colours.h"

#include <curses.h>

#include "platform/attribute.h"
#include "platform/vga_palette.h"

namespace zanthe {
namespace {

constexpr int kDosToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

uint32_t VgaColour(int cursesColour) {
  // Curses numbers the eight colours black, red, green, yellow, blue, magenta, cyan, white: red
  // and blue, yellow and cyan change places, so the same table turns them back.
  const int base = kDosToCurses[cursesColour & kBaseColours];
  return kVgaPalette[base | (cursesColour & kBrightColour)];
}

int Nearest256(uint32_t rgb) {
  // Colours 16..231 are a 6 x 6 x 6 cube, 232..255 a grey ramp; 0..15 follow the theme.
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  const int r = static_cast<int>((rgb >> 16) & 255);
  const int g = static_cast<int>((rgb >> 8) & 255);
  const int b = static_cast<int>(rgb & 255);
  int best = 16;
  long bestDistance = -1;
  for (int index = 16; index < 256; ++index) {
    int cr, cg, cb;
    if (index < 232) {
      cr = kLevels[(index - 16) / 36];
      cg = kLevels[((index - 16) / 6) % 6];
      cb = kLevels[(index - 16) % 6];
    } else {
      cr = cg = cb = 8 + 10 * (index - 232);
    }
    const long distance = static_cast<long>(r - cr) * (r - cr) +
                          static_cast<long>(g - cg) * (g - cg) +
                          static_cast<long>(b - cb) * (b - cb);
    if (bestDistance < 0 || distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

int CursesColourOf(int dosColour) {
  return kDosToCurses[dosColour & 7];
}

// The terminal's own sixteen where it has no more, else the VGA colours themselves, so the game
// looks the same under any theme.
bool ChooseTerminalColours(bool direct, int colours, int colourOf[16]) {
  for (int c = 0; c < 16; ++c) {
    const uint32_t rgb = VgaColour(c);
    if (direct) {
      colourOf[c] = static_cast<int>(rgb);
    } else if (colours >= 256) {
      colourOf[c] = Nearest256(rgb);
    } else {
      colourOf[c] = c;
    }
  }
  return direct || colours >= 256;
}

CellStyle StyleOf(uint8_t attribute, bool colour, bool bright16) {
  const int foreground = AttributeForeground(attribute);
  const int background = AttributeBackground(attribute);
  const bool blink = AttributeBlinks(attribute);
  const bool bright = (foreground & kBrightColour) != 0;
  CellStyle style;
  if (colour) {
    style.background = kDosToCurses[background];
    if (foreground == background) {
      // Text in its background colour cannot be seen: a blank, in a pair shared by all such.
      style.invisible = true;
      style.foreground = background == 0 ? COLOR_WHITE : COLOR_BLACK;
      return style;
    }
    style.foreground = kDosToCurses[foreground & 7] + (bright && bright16 ? 8 : 0);
    style.bold = bright && !bright16;
    style.blink = blink;
    return style;
  }
  // A monochrome adapter knows only normal, bright, underlined, reverse and invisible text.
  const int low = foreground & 7;
  if (low == 0 && background == 0) {
    style.invisible = true;
    return style;
  }
  style.reverse = low == 0 && background == 7;
  style.underline = low == 1;
  style.bold = bright;
  style.blink = blink;
  return style;
}

}  // namespace zanthe
