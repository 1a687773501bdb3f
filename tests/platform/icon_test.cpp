// The game's icon in the sizes of the desktop's icon theme: the glyphs of the pieces drawn whole
// at every size, never resampled, on a board corner that fills the square.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/icon_image.h"
#include "platform/text_mode_image.h"
#include "platform/vga_font.h"

namespace zanthe {
namespace {

// Glyphs no two rows or columns of which are alike, so that a shifted, flipped or resampled
// drawing cannot match: WHITE's piece (character 2) and BLACK's (character 1).
VgaFont TestFont() {
  VgaFont font;
  for (int y = 0; y < kGlyphHeight; ++y) {
    font.rows[2][y] = static_cast<uint8_t>(0x80 >> (y % 8) | (y < 8 ? 0x01 : 0x00));
    font.rows[1][y] = static_cast<uint8_t>(y * 13 + 7);
  }
  return font;
}

std::vector<uint32_t> Icon(const VgaFont& font, int size) {
  std::vector<uint32_t> pixels;
  RenderIcon(font, size, pixels);
  EXPECT_EQ(pixels.size(), static_cast<size_t>(size * size)) << size;
  return pixels;
}

TEST(IconTest, TheSmallestWholeIconShowsTheGlyphsPixelForPixelOnTheBoardsSquares) {
  const VgaFont font = TestFont();
  const std::vector<uint32_t> icon = Icon(font, 32);
  // 4 x 2 cells of 8 x 16: light (cyan) squares with WHITE's piece in bright white, dark (blue)
  // squares with BLACK's in bright red, starting light at the top left.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int row = y / kGlyphHeight;
      const int col = x / kGlyphWidth;
      const bool light = (row + col) % 2 == 0;
      const uint8_t bits = font.rows[light ? 2 : 1][y % kGlyphHeight];
      const bool ink = (bits & (0x80 >> (x % kGlyphWidth))) != 0;
      const uint32_t expected = ink ? TextColour(light ? 15 : 12) : TextColour(light ? 3 : 1);
      ASSERT_EQ(icon[static_cast<size_t>(y * 32 + x)], expected) << "x " << x << ", y " << y;
    }
  }
}

TEST(IconTest, EverySizeIsTheGlyphArtAtAWholeScaleWithAsManyWholeCellsAsFillIt) {
  const VgaFont font = TestFont();
  const std::vector<uint32_t> base = Icon(font, 32);
  struct Case {
    int size;
    int scale;  // each pixel of the glyph art becomes scale x scale pixels
  };
  // 16 pixels show 2 x 1 cells, 48 pixels 6 x 3; the squares alternate every cell, so the art
  // at any pixel (u, v) is the 32-pixel icon's at (u mod 16, v mod 32).
  for (const Case& c :
       {Case{16, 1}, Case{32, 1}, Case{48, 1}, Case{64, 2}, Case{128, 4}, Case{256, 8}}) {
    const std::vector<uint32_t> icon = Icon(font, c.size);
    if (icon.size() != static_cast<size_t>(c.size * c.size)) continue;
    for (int y = 0; y < c.size; ++y) {
      for (int x = 0; x < c.size; ++x) {
        const int u = (x / c.scale) % (2 * kGlyphWidth);
        const int v = (y / c.scale) % (2 * kGlyphHeight);
        ASSERT_EQ(icon[static_cast<size_t>(y * c.size + x)], base[static_cast<size_t>(v * 32 + u)])
            << "size " << c.size << ", x " << x << ", y " << y;
      }
    }
  }
}

}  // namespace
}  // namespace zanthe
