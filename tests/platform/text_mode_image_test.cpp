// Drawing the text screen: where the text area lies in windows of any size, which cell a pixel
// belongs to, and how attributes look in colour and on a monochrome adapter.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/text_mode_image.h"

namespace zanthe {
namespace {

TEST(TextModeImageTest, TheTextAreaTakesTheLargestWholeScaleThatFitsCentredInTheWindow) {
  struct Case {
    int width, height;
    int scale, left, top;
  };
  for (const Case& c : {
           Case{656, 416, 1, 8, 8},       // the preferred size at scale 1: an 8-pixel margin
           Case{1312, 832, 2, 16, 16},    // and at scale 2
           Case{1311, 832, 1, 335, 216},  // one pixel short of scale 2
           Case{640, 400, 1, 0, 0},       // no room for a margin: the text area alone
           Case{3840, 2160, 5, 320, 80},  // full screen on a large display
           Case{2000, 420, 1, 680, 10},   // the height decides
       }) {
    const FrameLayout layout = LayoutFor(c.width, c.height);
    EXPECT_EQ(layout.scale, c.scale) << c.width << "x" << c.height;
    EXPECT_EQ(layout.left, c.left) << c.width << "x" << c.height;
    EXPECT_EQ(layout.top, c.top) << c.width << "x" << c.height;
  }
  EXPECT_EQ(WindowWidthAt(2), 1312);
  EXPECT_EQ(WindowHeightAt(2), 832);
}

TEST(TextModeImageTest, PixelsMapToCellsThroughScaleAndMarginAndTheMarginHasNoCell) {
  const FrameLayout layout = LayoutFor(1312, 832);  // scale 2, text area from (16, 16)
  struct Case {
    int x, y;
    bool inside;
    int row, col;
  };
  for (const Case& c : {Case{16, 16, true, 1, 1}, Case{31, 47, true, 1, 1},
                        Case{32, 48, true, 2, 2}, Case{16 + 1279, 16 + 799, true, 25, 80},
                        Case{15, 100, false, 0, 0}, Case{100, 15, false, 0, 0},
                        Case{16 + 1280, 100, false, 0, 0}, Case{100, 16 + 800, false, 0, 0}}) {
    int row = 0;
    int col = 0;
    EXPECT_EQ(CellAtPixel(layout, c.x, c.y, row, col), c.inside) << c.x << "," << c.y;
    if (c.inside) {
      EXPECT_EQ(row, c.row) << c.x << "," << c.y;
      EXPECT_EQ(col, c.col) << c.x << "," << c.y;
    }
  }
}

TEST(TextModeImageTest, AttributesLookAsOnTheColourAndTheMonochromeAdapter) {
  struct Case {
    uint8_t attr;
    bool colour;
    uint32_t fg, bg;
    bool underline, blinks;
  };
  for (const Case& c : {
           Case{0x1E, true, 0xFFFF55, 0x0000AA, false, false},   // yellow on blue
           Case{0x9C, true, 0xFF5555, 0x0000AA, false, true},    // blinking bright red
           Case{0x36, true, 0xAA5500, 0x00AAAA, false, false},   // brown on cyan
           Case{0x07, false, 0xAAAAAA, 0x000000, false, false},  // normal
           Case{0x0F, false, 0xFFFFFF, 0x000000, false, false},  // bright
           Case{0x01, false, 0xAAAAAA, 0x000000, true, false},   // underlined
           Case{0x70, false, 0x000000, 0xAAAAAA, false, false},  // reverse
           Case{0x00, false, 0x000000, 0x000000, false, false},  // invisible
           Case{0x8F, false, 0xFFFFFF, 0x000000, false, true},   // bright blinking
           Case{0x14, false, 0xAAAAAA, 0x000000, false, false},  // colours become grey on black
       }) {
    const CellLook look = LookOf(c.attr, c.colour);
    EXPECT_EQ(look.foreground, c.fg) << std::hex << int{c.attr} << " colour " << c.colour;
    EXPECT_EQ(look.background, c.bg) << std::hex << int{c.attr} << " colour " << c.colour;
    EXPECT_EQ(look.underline, c.underline) << std::hex << int{c.attr};
    EXPECT_EQ(look.blinks, c.blinks) << std::hex << int{c.attr};
  }
}

// One cell drawn at scale 2 in a buffer of its own size: glyph bits, blink, cursor, pointer.
TEST(TextModeImageTest, ACellShowsItsGlyphBlinksAndCarriesTheCursorAndThePointer) {
  static VgaFont font;
  for (int y = 0; y < kGlyphHeight; ++y) font.rows['X'][y] = 0x81;  // the two edge columns
  for (int y = 0; y < kGlyphHeight; ++y) font.rows[4][y] = 0x18;    // the pointer's diamond
  ScreenImage image;
  image.cells[0][0] = Cell{'X', 0x9E};  // blinking yellow on blue
  image.cursorRow = 1;
  image.cursorCol = 1;
  FrameLayout layout;
  layout.width = 16;
  layout.height = 32;
  layout.scale = 2;
  std::vector<uint32_t> pixels(16 * 32);
  const auto draw = [&](const FrameState& state) {
    DrawCell(Pixels{pixels.data(), 16}, layout, font, image, state, 1, 1);
  };
  const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * 16 + x)]; };

  FrameState on;
  on.cursorOn = false;
  draw(on);
  EXPECT_EQ(at(0, 0), 0xFFFF55u);
  EXPECT_EQ(at(1, 31), 0xFFFF55u);
  EXPECT_EQ(at(2, 0), 0x0000AAu);
  EXPECT_EQ(at(15, 10), 0xFFFF55u);

  FrameState off = on;
  off.blinkOn = false;
  draw(off);
  EXPECT_EQ(at(0, 0), 0x0000AAu) << "blinking text is gone in the off phase";

  FrameState cursor = off;
  cursor.cursorOn = true;
  draw(cursor);
  EXPECT_EQ(at(6, 27), 0x0000AAu);
  for (int y : {28, 31}) EXPECT_EQ(at(6, y), 0xFFFF55u) << "the underline cursor, line " << y;

  FrameState pointer = on;
  pointer.pointerRow = 1;
  pointer.pointerCol = 1;
  pointer.blinkOn = false;
  draw(pointer);
  EXPECT_EQ(at(7, 10), 0xFFFFFFu) << "the diamond in bright white, not blinking";
  EXPECT_EQ(at(0, 10), 0x0000AAu) << "on the cell's background";
}

// A window smaller than the screen shows the top left part of it, pixel for pixel as the whole
// screen would, cut off at its edges, cells half in view included; drawing into a buffer of the
// window's exact size never writes outside it (the address sanitizer would say so).
TEST(TextModeImageTest, AWindowSmallerThanTheScreenShowsThePartThatFitsAndNoMore) {
  static VgaFont font;
  for (int ch = 0; ch < 256; ++ch)
    for (int y = 0; y < kGlyphHeight; ++y) font.rows[ch][y] = static_cast<uint8_t>(ch ^ (y * 37));
  ScreenImage image;
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col)
      image.cells[row - 1][col - 1] =
          Cell{static_cast<uint8_t>(row * 7 + col), static_cast<uint8_t>((row * 3 + col) & 0x7F)};
  image.cursorRow = 12;  // its underline in view in a 300 x 200 window, the cell cut in two
  image.cursorCol = 38;
  const FrameState state;
  const auto draw = [&](int width, int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    const FrameLayout layout = LayoutFor(width, height);
    const Pixels out{pixels.data(), width};
    DrawMargin(out, layout, image);
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenCols; ++col)
        DrawCell(out, layout, font, image, state, row, col);
    return pixels;
  };
  const std::vector<uint32_t> whole = draw(kTextWidth, kTextHeight);
  for (const auto& [width, height] :
       std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {7, 15}, {300, 200}, {639, 399}}) {
    const std::vector<uint32_t> part = draw(width, height);
    int differences = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        differences += part[static_cast<size_t>(y * width + x)] !=
                       whole[static_cast<size_t>(y * kTextWidth + x)];
    EXPECT_EQ(differences, 0) << width << "x" << height;
  }
  // The cut cell under the cursor: its glyph and the underline, up to the window's edge.
  const std::vector<uint32_t> part = draw(300, 200);
  const uint32_t cursorColour = LookOf(image.cells[11][37].attr, true).foreground;
  for (int x = 296; x < 300; ++x) EXPECT_EQ(part[static_cast<size_t>(191 * 300 + x)], cursorColour);
}

// Blinking characters show for the first half of each period, the underline cursor in its first
// and third quarters; the next turn of either is at most a quarter period away.
TEST(TextModeImageTest, BlinkPhasesTurnEveryQuarterPeriodTheCharactersAtHalfTheCursorsRate) {
  const double q = kBlinkPeriod / 4;
  struct Case {
    double elapsed;
    bool blinkOn, cursorOn;
    double untilNext;
  };
  const Case cases[] = {
      {0, true, true, q},
      {0.5 * q, true, true, 0.5 * q},
      {1.25 * q, true, false, 0.75 * q},
      {2.5 * q, false, true, 0.5 * q},
      {3.75 * q, false, false, 0.25 * q},
      {4.1 * q, true, true, 0.9 * q},                       // the next period starts over
      {41 * kBlinkPeriod + 2.1 * q, false, true, 0.9 * q},  // long after the start
  };
  for (const Case& c : cases) {
    const FrameState state = BlinkPhasesAt(c.elapsed);
    EXPECT_EQ(state.blinkOn, c.blinkOn) << c.elapsed;
    EXPECT_EQ(state.cursorOn, c.cursorOn) << c.elapsed;
    EXPECT_EQ(state.pointerRow, 0) << "the phases show no pointer";
    EXPECT_NEAR(UntilNextBlinkPhase(c.elapsed), c.untilNext, 1e-9) << c.elapsed;
  }
}

}  // namespace
}  // namespace zanthe
