// The window's blink phases on a clock the test sets: a blinking character and the cursor are
// drawn again each time their phase turns, with nothing else changed on the screen.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "hosts/window/window_host.h"
#include "platform/host.h"
#include "platform/text_mode_image.h"
#include "platform/vga_palette.h"

namespace zanthe {
namespace {

double testNow = 1000.0;
double TestNow() {
  return testNow;
}

struct Pixels {
  std::vector<uint32_t> data;
  int width = 0;
  int height = 0;
  FrameLayout layout;
  // How many pixels of cell (row, col), scan lines `first` to `last`, have `colour`.
  int Count(int row, int col, int first, int last, uint32_t colour) const {
    int count = 0;
    const int s = layout.scale;
    for (int y = first * s; y < (last + 1) * s; ++y) {
      for (int x = 0; x < kGlyphWidth * s; ++x) {
        const int px = layout.left + (col - 1) * kGlyphWidth * s + x;
        const int py = layout.top + (row - 1) * kGlyphHeight * s + y;
        if (data[static_cast<size_t>(py * width + px)] == colour) ++count;
      }
    }
    return count;
  }
};

Pixels Shown() {
  Pixels out;
  out.layout = WindowHostLayout();
  EXPECT_TRUE(WindowHostPixels(out.data, out.width, out.height));
  return out;
}

TEST(WindowBlinkTest, ABlinkingCharacterAndTheCursorAreRedrawnAsEachPhaseTurns) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SetWindowHostClock(TestNow);
  testNow = 1000.0;
  Host host;
  std::string error;
  ASSERT_TRUE(StartWindowHost(host, error)) << error;

  ScreenImage image;
  image.cells[0][0] = Cell{'X', 0x9E};  // blinking yellow on blue
  image.cursorRow = 2;                  // under a grey blank
  image.cursorCol = 1;
  const uint32_t yellow = kVgaPalette[14];
  const uint32_t grey = kVgaPalette[7];
  const double q = kBlinkPeriod / 4;
  struct Step {
    double at;  // in quarter periods after the start
    bool glyphShown, cursorShown;
  };
  const Step steps[] = {{0.1, true, true},   {1.1, true, false}, {2.1, false, true},
                        {3.1, false, false}, {4.1, true, true},  {6.6, false, true}};
  bool first = true;
  for (const Step& step : steps) {
    testNow = 1000.0 + step.at * q;
    // Only the first frame brings a changed screen; the rest are the phases alone.
    host.present(image, first);
    first = false;
    const Pixels shown = Shown();
    EXPECT_EQ(shown.Count(1, 1, 0, kGlyphHeight - 1, yellow) > 0, step.glyphShown) << step.at;
    const int cursorPixels = kGlyphWidth * shown.layout.scale * 2 * shown.layout.scale;
    EXPECT_EQ(shown.Count(2, 1, 14, 15, grey), step.cursorShown ? cursorPixels : 0) << step.at;
  }
  StopWindowHost();
  SetWindowHostClock(nullptr);
}

}  // namespace
}  // namespace zanthe
