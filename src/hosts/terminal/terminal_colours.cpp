#include "hosts/terminal/terminal_colours.h"

#include <curses.h>

#include "platform/attribute.h"
#include "platform/vga_palette.h"

namespace zanthe {
namespace {

constexpr int kDosToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The 256-colour palette: 0..15 follow the terminal's theme, 16..231 are a cube of six levels
// of red, green and blue, 232..255 a ramp of greys from 8 in steps of 10.
constexpr int kCubeFirst = 16;
constexpr int kCubeSide = 6;
constexpr int kGreyFirst = 232;
constexpr int kGreyStart = 8;
constexpr int kGreyStep = 10;
constexpr int kPaletteSize = 256;
// Grey (colour 7), which a monochrome adapter shows as white.
constexpr int kGrey = kBaseColours;

}  // namespace

uint32_t VgaColour(int cursesColour) {
  // Curses numbers the eight colours black, red, green, yellow, blue, magenta, cyan, white: red
  // and blue, yellow and cyan change places, so the same table turns them back.
  const int base = kDosToCurses[cursesColour & kBaseColours];
  return kVgaPalette[base | (cursesColour & kBrightColour)];
}

int Nearest256(uint32_t rgb) {
  static constexpr int kLevels[kCubeSide] = {0, 95, 135, 175, 215, 255};
  const int r = static_cast<int>((rgb >> 16) & 255);
  const int g = static_cast<int>((rgb >> 8) & 255);
  const int b = static_cast<int>(rgb & 255);
  int best = kCubeFirst;
  long bestDistance = -1;
  for (int index = kCubeFirst; index < kPaletteSize; ++index) {
    int cr, cg, cb;
    if (index < kGreyFirst) {
      const int cube = index - kCubeFirst;
      cr = kLevels[cube / (kCubeSide * kCubeSide)];
      cg = kLevels[(cube / kCubeSide) % kCubeSide];
      cb = kLevels[cube % kCubeSide];
    } else {
      cr = cg = cb = kGreyStart + kGreyStep * (index - kGreyFirst);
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
  return kDosToCurses[dosColour & kBaseColours];
}

// The terminal's own sixteen where it has no more, else the VGA colours themselves, so the game
// looks the same under any theme.
bool ChooseTerminalColours(bool direct, int colours, int colourOf[kTextColours]) {
  for (int c = 0; c < kTextColours; ++c) {
    const uint32_t rgb = VgaColour(c);
    if (direct) {
      colourOf[c] = static_cast<int>(rgb);
    } else if (colours >= kPaletteSize) {
      colourOf[c] = Nearest256(rgb);
    } else {
      colourOf[c] = c;
    }
  }
  return direct || colours >= kPaletteSize;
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
    style.foreground =
        kDosToCurses[foreground & kBaseColours] + (bright && bright16 ? kBrightColour : 0);
    style.bold = bright && !bright16;
    style.blink = blink;
    return style;
  }
  // A monochrome adapter knows only normal, bright, underlined, reverse and invisible text.
  const int low = foreground & kBaseColours;
  if (low == 0 && background == 0) {
    style.invisible = true;
    return style;
  }
  style.reverse = low == 0 && background == kGrey;
  style.underline = low == 1;
  style.bold = bright;
  style.blink = blink;
  return style;
}

}  // namespace zanthe
