#include "platform/icon_image.h"

#include <algorithm>

#include "platform/text_mode_image.h"

namespace zanthe {

void RenderIcon(const VgaFont& font, int size, std::vector<uint32_t>& pixels) {
  // A corner of a board: light (cyan) and dark (blue) squares, with WHITE's and BLACK's pieces.
  // The glyphs are drawn whole at the largest whole scale up to size / 32 (at least 1), with as
  // many cells as fill the square: 2 x 1 cells at 16 pixels, 4 x 2 at 32, 6 x 3 at 48.
  const int scale = std::max(1, size / (4 * kGlyphWidth));
  const int cols = size / (kGlyphWidth * scale);
  const int rows = size / (kGlyphHeight * scale);
  ScreenImage image;
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      const bool light = (row + col) % 2 == 0;
      const bool white = light;
      image.cells[row - 1][col - 1] =
          Cell{static_cast<uint8_t>(white ? 2 : 1),
               static_cast<uint8_t>((light ? 0x30 : 0x10) | (white ? 0x0F : 0x0C))};
    }
  }
  image.cursorRow = 25;  // no cursor in the icon
  pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
  FrameLayout layout;
  layout.width = layout.height = size;
  layout.scale = scale;
  FrameState state;
  state.cursorOn = false;
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      DrawCell(Pixels{pixels.data(), size}, layout, font, image, state, row, col);
    }
  }
}

}  // namespace zanthe
