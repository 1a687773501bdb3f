// What the window costs to draw: the whole text screen at the default scale (a full redraw,
// after a resize or a border change) and one cell (a typical change: the clock, the cursor's
// blink, the pointer). The window host draws only changed cells, at most once a frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/pixel_files/font_files.h"
#include "platform/text_mode_image.h"

namespace zanthe {
namespace {

struct Frame {
  VgaFont font;
  ScreenImage image;
  FrameLayout layout = LayoutFor(WindowWidthAt(2), WindowHeightAt(2));
  std::vector<uint32_t> pixels =
      std::vector<uint32_t>(static_cast<size_t>(layout.width * layout.height));
  Frame() {
    std::string error;
    if (!LoadVgaFont(FontPaths(), font, error)) std::fprintf(stderr, "%s\n", error.c_str());
    for (int row = 0; row < kScreenRows; ++row)
      for (int col = 0; col < kScreenCols; ++col)
        image.cells[row][col] = Cell{static_cast<uint8_t>(33 + (row * 80 + col) % 90),
                                     static_cast<uint8_t>(0x1E + (col % 3))};
  }
  Pixels Out() { return Pixels{pixels.data(), layout.width}; }
};

void BM_WholeScreenAtScale2(benchmark::State& state) {
  static Frame frame;
  const FrameState shown;
  for (auto _ : state) {
    DrawMargin(frame.Out(), frame.layout, frame.image);
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenCols; ++col)
        DrawCell(frame.Out(), frame.layout, frame.font, frame.image, shown, row, col);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_WholeScreenAtScale2);

void BM_OneCellAtScale2(benchmark::State& state) {
  static Frame frame;
  FrameState shown;
  for (auto _ : state) {
    shown.cursorOn = !shown.cursorOn;
    DrawCell(frame.Out(), frame.layout, frame.font, frame.image, shown, 12, 40);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_OneCellAtScale2);

}  // namespace
}  // namespace zanthe

BENCHMARK_MAIN();
