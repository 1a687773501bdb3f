/*
 * Turns a screen of character cells into 32-bit pixels. LayoutFor picks the scale and the text
 * area's corner for a window size, and CellAtPixel, DrawCell and DrawMargin work from that same
 * layout, so pointer positions agree with what is drawn. DrawCell gets its cell from ShownCell,
 * its colours from LookOf and its blink phases from the FrameState; DrawMargin fills what the
 * cells leave over. No state is kept between calls.
 */
#include "platform/text_mode_image.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/vga_palette.h"

namespace zanthe {
namespace {

constexpr int kCursorFirstLine = 14;  // the underline cursor's scan lines
constexpr int kCursorLastLine = 15;
constexpr int kUnderlineLine = 15;
constexpr uint8_t kWholeRow = 0xFF;  // all eight pixels of a glyph's row

// The pixel at (x, y).
uint32_t* PixelAt(Pixels out, int x, int y) {
  // The row is widened before the multiplication, so a tall buffer with a long pitch cannot
  // overflow an int.
  return out.data + static_cast<ptrdiff_t>(y) * out.pitch + x;
}

// A width or height of zero or less fills nothing; DrawMargin relies on this where a margin is
// absent.
void Fill(Pixels out, int x, int y, int width, int height, uint32_t colour) {
  for (int j = 0; j < height; ++j) std::fill_n(PixelAt(out, x, y + j), width, colour);
}

}  // namespace

int WindowWidthAt(int scale) {
  return (kTextWidth + 2 * kOverscan) * scale;
}
int WindowHeightAt(int scale) {
  return (kTextHeight + 2 * kOverscan) * scale;
}

FrameLayout LayoutFor(int width, int height) {
  FrameLayout layout;
  layout.width = width;
  layout.height = height;
  // The tighter direction decides: 1400 x 900 gives min(1400 / 656, 900 / 416) = 2, so the text
  // area is 1280 x 800 and starts at (60, 50).
  int scale =
      std::min(width / (kTextWidth + 2 * kOverscan), height / (kTextHeight + 2 * kOverscan));
  if (scale < 1) scale = std::min(width / kTextWidth, height / kTextHeight);
  // CellAtPixel divides by the scale, so it must not be 0 however small the window is.
  layout.scale = std::max(1, scale);
  // A window narrower than the text starts at column 1 and loses its right-hand columns, not some
  // on both sides.
  layout.left = std::max(0, (width - kTextWidth * layout.scale) / 2);
  layout.top = std::max(0, (height - kTextHeight * layout.scale) / 2);
  return layout;
}

bool CellAtPixel(const FrameLayout& layout, int x, int y, int& row, int& col) {
  const int dx = x - layout.left;
  const int dy = y - layout.top;
  // Must come before the divisions: they truncate towards zero, so a pixel just left of the text
  // area would otherwise count as column 1.
  if (dx < 0 || dy < 0) return false;
  col = dx / (kGlyphWidth * layout.scale) + 1;
  row = dy / (kGlyphHeight * layout.scale) + 1;
  // Past the right or bottom edge row and col are already set to cells that do not exist, so use
  // them only when this returns true.
  return col <= kScreenCols && row <= kScreenRows;
}

uint32_t TextColour(int index) {
  return kVgaPalette[index & kForegroundBits];
}

CellLook LookOf(uint8_t attribute, bool colour) {
  const int foreground = AttributeForeground(attribute);
  const int background = AttributeBackground(attribute);
  CellLook look;
  look.blinks = AttributeBlinks(attribute);
  if (colour) {
    look.foreground = kVgaPalette[foreground];
    look.background = kVgaPalette[background];
    return look;
  }
  // A monochrome adapter knows normal, bright, underlined, reverse and invisible text only.
  const int low = foreground & kBaseColours;
  // The bright bit is kept apart from the base colour, so the tests on `low` treat a colour and
  // its bright form alike.
  const bool bright = (foreground & kBrightColour) != 0;
  if (low == 0 && background == kBaseColours) {
    look.foreground = bright ? kMonoNormal : 0;  // reverse video
    look.background = kMonoNormal;
    return look;
  }
  // From here on any other background colour is shown as black.
  look.background = 0;
  if (low == 0) {
    look.foreground = bright ? kMonoNormal : 0;  // black on black, unless bright
    return look;
  }
  look.foreground = bright ? kMonoBright : kMonoNormal;
  look.underline = low == 1;
  return look;
}

FrameState BlinkPhasesAt(double elapsed) {
  // For example, 0.7 s leaves 0.167 s of the 0.533 s period, a phase of 0.31: quarter 1, with
  // characters on and the cursor off.
  const double phase = std::fmod(elapsed, kBlinkPeriod) / kBlinkPeriod;
  // Blinking characters show in the first half of the period, the cursor, which blinks twice as
  // fast, in its first and third quarters.
  const int quarter = static_cast<int>(phase * 4);
  FrameState state;
  state.blinkOn = quarter < 2;
  state.cursorOn = quarter == 0 || quarter == 2;
  return state;
}

double UntilNextBlinkPhase(double elapsed) {
  const double quarter = kBlinkPeriod / 4;
  // The cursor turns at each quarter, so that is the next change. At 0.7 s the answer is 0.1 s;
  // exactly on a boundary it is a full quarter, not 0.
  return quarter - std::fmod(elapsed, quarter);
}

uint32_t MarginColour(const ScreenImage& image) {
  return image.colourMode ? kVgaPalette[image.border & kBaseColours] : 0;
}

Cell ShownCell(const ScreenImage& image, const FrameState& state, int row, int col) {
  const Cell cell = image.cells[row - 1][col - 1];
  // Cells count from 1, so a pointer row of 0 matches none and hides the diamond.
  if (row == state.pointerRow && col == state.pointerCol) return PointerCell(cell);
  return cell;
}

void DrawCell(Pixels out, const FrameLayout& layout, const VgaFont& font, const ScreenImage& image,
              const FrameState& state, int row, int col) {
  const Cell cell = ShownCell(image, state, row, col);
  const CellLook look = LookOf(cell.attr, image.colourMode);
  const bool glyphShown = !look.blinks || state.blinkOn;
  const bool cursorHere = state.cursorOn && row == image.cursorRow && col == image.cursorCol;
  const int s = layout.scale;
  const int x0 = layout.left + (col - 1) * kGlyphWidth * s;
  const int y0 = layout.top + (row - 1) * kGlyphHeight * s;
  // Later rules override earlier ones: a character in its off phase loses its underline too, but
  // the cursor still shows over it, in the cell's foreground colour.
  const auto rowBits = [&](int y) {
    uint8_t bits = glyphShown ? font.rows[cell.ch][y] : 0;
    if (glyphShown && look.underline && y == kUnderlineLine) bits = kWholeRow;
    if (cursorHere && y >= kCursorFirstLine && y <= kCursorLastLine) bits = kWholeRow;
    return bits;
  };
  const auto colourOf = [&](uint8_t bits, int x) {
    // The top bit is the leftmost pixel.
    return (bits & (0x80 >> x)) != 0 ? look.foreground : look.background;
  };
  // A cell in full view, as nearly always: whole rows of the glyph at a time.
  if (x0 + kGlyphWidth * s <= layout.width && y0 + kGlyphHeight * s <= layout.height) {
    for (int y = 0; y < kGlyphHeight; ++y) {
      const uint8_t bits = rowBits(y);
      uint32_t* line = PixelAt(out, x0, y0 + y * s);
      for (int x = 0; x < kGlyphWidth; ++x) {
        std::fill_n(line + static_cast<ptrdiff_t>(x) * s, s, colourOf(bits, x));
      }
      // The first pixel line is finished, so the other s - 1 lines of this glyph row are plain
      // copies of it.
      for (int j = 1; j < s; ++j) {
        std::copy_n(line, kGlyphWidth * s, line + static_cast<ptrdiff_t>(j) * out.pitch);
      }
    }
    return;
  }
  // In a window smaller than the screen the cells at its right and bottom edges are cut off.
  const int width = std::min(kGlyphWidth * s, layout.width - x0);
  const int height = std::min(kGlyphHeight * s, layout.height - y0);
  // A cell wholly beyond the right or bottom edge has nothing left to draw.
  if (width <= 0 || height <= 0) return;
  // A glyph row is drawn if even part of it fits: at scale 2 with 5 pixel lines left, rows 0 and 1
  // take two lines each and row 2 takes one.
  for (int y = 0; y * s < height; ++y) {
    const uint8_t bits = rowBits(y);
    uint32_t* line = PixelAt(out, x0, y0 + y * s);
    for (int x = 0; x * s < width; ++x) {
      std::fill_n(line + static_cast<ptrdiff_t>(x) * s, std::min(s, width - x * s),
                  colourOf(bits, x));
    }
    for (int j = 1; j < s && y * s + j < height; ++j) {
      std::copy_n(line, width, line + static_cast<ptrdiff_t>(j) * out.pitch);
    }
  }
}

void DrawMargin(Pixels out, const FrameLayout& layout, const ScreenImage& image) {
  const uint32_t colour = MarginColour(image);
  // Clipped to the window, so that `right` and `bottom` never pass its edges and the strips beyond
  // them get a size of 0, not a negative one.
  const int areaWidth = std::min(layout.width - layout.left, kTextWidth * layout.scale);
  const int areaHeight = std::min(layout.height - layout.top, kTextHeight * layout.scale);
  const int bottom = layout.top + areaHeight;
  const int right = layout.left + areaWidth;
  Fill(out, 0, 0, layout.width, layout.top, colour);
  Fill(out, 0, bottom, layout.width, layout.height - bottom, colour);
  // The top and bottom strips span the full width, so the side strips cover only the height
  // between them. An odd spare pixel goes to the right: 1401 wide at scale 2 has 60 on the left
  // and 61 on the right.
  Fill(out, 0, layout.top, layout.left, areaHeight, colour);
  Fill(out, right, layout.top, layout.width - right, areaHeight, colour);
}

}  // namespace zanthe
