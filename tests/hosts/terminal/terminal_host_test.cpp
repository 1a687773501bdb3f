#include "hosts/terminal/terminal_host.h"

#include <gtest/gtest.h>

namespace zanthe {
namespace {

// Curses colour numbers: black, red, green, yellow, blue, magenta, cyan, white.
enum { kBlack, kRed, kGreen, kYellow, kBlue, kMagenta, kCyan, kWhite };

struct ColourCase {
  uint8_t attribute;
  bool bright16;
  int foreground;
  int background;
  bool bold;
  bool blink;
  bool invisible;
};

TEST(TerminalStyleTest, ColourAttributes) {
  const ColourCase cases[] = {
      {0x07, true, kWhite, kBlack, false, false, false},      // grey on black
      {0x1E, true, kYellow + 8, kBlue, false, false, false},  // yellow on blue
      {0x1E, false, kYellow, kBlue, true, false, false},      // bold where only eight
      {0x06, true, kYellow, kBlack, false, false, false},     // brown
      {0x41, true, kBlue, kRed, false, false, false},         // blue on red
      {0x53, true, kCyan, kMagenta, false, false, false},     // cyan on magenta
      {0x2C, true, kRed + 8, kGreen, false, false, false},    // bright red on green
      {0x08, true, kBlack + 8, kBlack, false, false, false},  // dark grey is visible
      {0x8F, true, kWhite + 8, kBlack, false, true, false},   // blinking bright white
      {0x77, true, kBlack, kWhite, false, false, true},       // grey on grey
      {0x00, true, kWhite, kBlack, false, false, true},       // black on black
      {0x99, true, kBlue + 8, kBlue, false, true, false},     // bright blue on blue shows
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "attribute " << int{c.attribute} << " bright16 " << c.bright16);
    const CellStyle s = StyleOf(c.attribute, true, c.bright16);
    EXPECT_EQ(s.background, c.background);
    EXPECT_EQ(s.invisible, c.invisible);
    if (!c.invisible) {
      EXPECT_EQ(s.foreground, c.foreground);
    }
    EXPECT_EQ(s.bold, c.bold);
    EXPECT_EQ(s.blink, c.blink);
    EXPECT_FALSE(s.underline);
    EXPECT_FALSE(s.reverse);
  }
}

struct MonoCase {
  uint8_t attribute;
  bool invisible, reverse, underline, bold, blink;
};

TEST(TerminalStyleTest, MonochromeAttributes) {
  const MonoCase cases[] = {
      {0x07, false, false, false, false, false},  // normal
      {0x0F, false, false, false, true, false},   // bright
      {0x00, true, false, false, false, false},   // invisible
      {0x70, false, true, false, false, false},   // reverse
      {0x01, false, false, true, false, false},   // underlined
      {0x09, false, false, true, true, false},    // bright underlined
      {0x87, false, false, false, false, true},   // blinking
      {0xF0, false, true, false, false, true},    // blinking reverse
      {0x1E, false, false, false, true, false},   // a colour attribute: bright
      {0x47, false, false, false, false, false},  // a coloured background: plain
  };
  for (const MonoCase& c : cases) {
    SCOPED_TRACE(int{c.attribute});
    for (bool bright16 : {false, true}) {
      const CellStyle s = StyleOf(c.attribute, false, bright16);
      EXPECT_EQ(s.invisible, c.invisible);
      EXPECT_EQ(s.reverse, c.reverse);
      EXPECT_EQ(s.underline, c.underline);
      EXPECT_EQ(s.bold, c.bold);
      EXPECT_EQ(s.blink, c.blink);
      EXPECT_EQ(s.foreground, kWhite);
      EXPECT_EQ(s.background, kBlack);
    }
  }
}

}  // namespace
}  // namespace zanthe

namespace zanthe {
namespace {

// On a 256-colour terminal the text colours are drawn as the nearest fixed palette entries of
// the VGA colours, never as entries 0..15, which follow the terminal's theme.
TEST(TerminalStyleTest, VgaColoursOnA256ColourTerminal) {
  struct Case {
    int cursesColour;
    uint32_t vga;
    int index;
  };
  const Case cases[] = {
      {0, 0x000000, 16},   {3, 0xAA5500, 130},  // black; brown, not yellow
      {4, 0x0000AA, 19},   {6, 0x00AAAA, 37},   // blue; cyan
      {7, 0xAAAAAA, 248},  {8, 0x555555, 240},  // grey and dark grey from the grey ramp
      {11, 0xFFFF55, 227}, {15, 0xFFFFFF, 231},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursesColour);
    EXPECT_EQ(VgaColour(c.cursesColour), c.vga);
    EXPECT_EQ(Nearest256(c.vga), c.index);
  }
}

}  // namespace
}  // namespace zanthe
