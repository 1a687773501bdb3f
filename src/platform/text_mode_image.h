// Draws the 80 x 25 text screen as a VGA adapter shows it: 8 x 16 glyphs, the sixteen-colour
// palette, blinking text, the underline cursor, the mouse pointer's diamond, a monochrome
// adapter's look, and the border colour in the margin around it. Pure drawing into a 32-bit
// pixel buffer (0x00RRGGBB), scaled by a whole factor; the window host shows the result.
#pragma once

#include <cstdint>

#include "platform/host.h"
#include "platform/vga_font.h"

namespace zanthe {

inline constexpr int kTextWidth = kScreenCols * kGlyphWidth;    // 640
inline constexpr int kTextHeight = kScreenRows * kGlyphHeight;  // 400
inline constexpr int kOverscan = 8;  // unscaled margin on each side at the preferred size

// Text mode's blink: characters on for half of a cycle of about 1.9 Hz, the cursor at twice
// that rate.
inline constexpr double kBlinkPeriod = 32.0 / 60.0;

// Where the text area lies in a window of a given size.
struct FrameLayout {
  int width = 0;  // the whole window
  int height = 0;
  int scale = 1;
  int left = 0;  // the text area's top left pixel
  int top = 0;
};
// The largest whole scale at which the text area and its margin fit (at least 1), centred.
FrameLayout LayoutFor(int width, int height);
// The preferred window size at `scale`: text area and margin.
int WindowWidthAt(int scale);
int WindowHeightAt(int scale);
// The 1-based cell under pixel (x, y); false in the margin.
bool CellAtPixel(const FrameLayout& layout, int x, int y, int& row, int& col);

// The sixteen text-mode colours (0 black to 15 bright white) as 0x00RRGGBB.
uint32_t TextColour(int index);

// What is drawn for one attribute byte.
struct CellLook {
  uint32_t foreground = 0;
  uint32_t background = 0;
  bool underline = false;  // a monochrome adapter's underlined text
  bool blinks = false;     // the foreground disappears in the off phase
};
CellLook LookOf(uint8_t attribute, bool colour);

struct Pixels {
  uint32_t* data = nullptr;
  int pitch = 0;  // in pixels
};

// What is on the screen right now, beyond the cells: blink phases and the pointer.
struct FrameState {
  bool blinkOn = true;   // blinking characters visible
  bool cursorOn = true;  // the cursor's underline visible
  int pointerRow = 0;    // the diamond's cell, 0 when not shown
  int pointerCol = 0;
};

// The blink phases `elapsed` seconds after the screen was first shown: blinking characters show
// in the first half of each period, the cursor in its first and third quarters.
FrameState BlinkPhasesAt(double elapsed);
// Seconds from `elapsed` until one of the blink phases next turns.
double UntilNextBlinkPhase(double elapsed);

// The cell as drawn: the pointer's diamond in bright white on the cell's background.
Cell ShownCell(const ScreenImage& image, const FrameState& state, int row, int col);
// Draws one cell (1-based), with the cursor when it stands there. Nothing is drawn outside the
// layout's width and height: a window smaller than the screen shows the part that fits.
void DrawCell(Pixels out, const FrameLayout& layout, const VgaFont& font, const ScreenImage& image,
              const FrameState& state, int row, int col);
// Fills the window's margin (everything outside the text area) with the border colour.
void DrawMargin(Pixels out, const FrameLayout& layout, const ScreenImage& image);
// The colour of the margin: the border colour on a colour screen, black on a monochrome one.
uint32_t MarginColour(const ScreenImage& image);

}  // namespace zanthe
