#include "platform/icon_image.h"

#include <algorithm>

#include "platform/attribute.h"
#include "platform/text_mode_image.h"

namespace zanthe {

namespace {

// The board's colours and pieces, as the game draws them: WHITE's face in bright white on a cyan
// square, BLACK's in bright red on a blue one.
constexpr int kBlue = 1;
constexpr int kCyan = 3;
constexpr int kBrightRed = 12;
constexpr uint8_t kWhitePiece = 2;  // the filled face
constexpr uint8_t kBlackPiece = 1;  // the outlined face

}  // namespace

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
      image.cells[row - 1][col - 1] =
          light ? Cell{kWhitePiece, MakeAttribute(kBrightWhite, kCyan, false)}
                : Cell{kBlackPiece, MakeAttribute(kBrightRed, kBlue, false)};
    }
  }
  image.cursorRow = kScreenRows;  // no cursor in the icon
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
