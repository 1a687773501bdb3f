// The virtual 80 x 25 text screen: cursor, colours, writing, reading back.
#include <cmath>
#include <cstdio>

#include "platform/platform.h"
#include "platform/platform_state.h"

namespace zanthe {

namespace {

// Keeps the text screen as an in-memory image in plat.screen; nothing here draws to the host.
// Writing calls store cells through PutChar at the cursor in the current colours, and changes to
// cells, border or colour mode set screenChanged. Calls that depend on cursor, colours or cells
// first run FlushDeferred, so a postponed write lands before them, in its proper order.
constexpr double kDecimalBase = 10;
// Room for the digits of any value the game writes.
constexpr int kValueTextSize = 40;
// Room for the sign or blank, up to 40 characters of digits and the closing blank, 42 in all.
constexpr int kNumberTextSize = 48;
using ValueText = Text<kValueTextSize>;

// Rows and columns count from 1, so (25, 80) is cells[24][79]. Nothing is checked here: callers
// must pass a position on the screen.
Cell& CellAt(int row, int col) {
  return plat.screen.cells[row - 1][col - 1];
}

void PutChar(uint8_t ch) {
  ScreenImage& s = plat.screen;
  CellAt(s.cursorRow, s.cursorCol) = Cell{ch, CurrentAttribute()};
  plat.screenChanged = true;
  if (s.cursorCol < kScreenCols) {
    ++s.cursorCol;
  } else if (s.cursorRow < kScreenRows) {
    s.cursorCol = 1;
    ++s.cursorRow;
  }
  // At row 25, column 80 the cursor stays: the screen never scrolls.
}

// The digits of a rounded value: "-12", "3.5".
ValueText FormatValue(double value, int decimals) {
  char buf[64];
  double scale = std::pow(kDecimalBase, decimals);
  // Rounding before printing sends halves away from zero: 2.5 with no decimals gives "3", where
  // printf alone would give "2".
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // no "-0"
  std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  return ValueText(buf);
}

}  // namespace

void SetColour(int foreground, int background, int border) {
  // Must come before the colours change, or the pending write would appear in the new ones.
  FlushDeferred();
  if (foreground != kKeep) plat.foreground = foreground & kForegroundNumbers;
  if (background != kKeep) plat.background = background & kBaseColours;
  if (border != kKeep) {
    plat.screen.border = border & kBaseColours;
    // Only the border shows at once; foreground and background affect just the cells written
    // later.
    plat.screenChanged = true;
  }
}

int CurrentForeground() {
  FlushDeferred();
  return plat.foreground;
}
int CurrentBackground() {
  FlushDeferred();
  return plat.background;
}
int BorderColour() {
  return plat.screen.border;
}

uint8_t CurrentAttribute() {
  return MakeAttribute(plat.foreground, plat.background, plat.foreground >= kBlinkingColour);
}

void MoveCursor(int row, int col) {
  FlushDeferred();
  if (row < 1) row = 1;
  if (row > kScreenRows) row = kScreenRows;
  if (col < 1) col = 1;
  if (col > kScreenCols) col = kScreenCols;
  plat.screen.cursorRow = row;
  plat.screen.cursorCol = col;
}

int CursorRow() {
  FlushDeferred();
  return plat.screen.cursorRow;
}
int CursorCol() {
  FlushDeferred();
  return plat.screen.cursorCol;
}

void Write(std::string_view text) {
  FlushDeferred();
  for (char c : text) PutChar(static_cast<uint8_t>(c));
}

void WriteChar(uint8_t ch) {
  FlushDeferred();
  PutChar(ch);
}

void WriteBlanks(int count) {
  FlushDeferred();
  for (int i = 0; i < count; ++i) PutChar(' ');
}

// A sign or blank, the digits, then a blank: 12 gives " 12 ", -0.5 gives "-.5 ".
void WriteNumber(double value) {
  Text<kNumberTextSize> t;
  t.AddChar(value < 0 ? '-' : ' ');
  double magnitude = std::fabs(value);
  if (magnitude == std::floor(magnitude)) {
    t.Add(FormatValue(magnitude, 0));
  } else {
    char buf[kNumberTextSize];
    std::snprintf(buf, sizeof buf, "%.7g", magnitude);
    t.Add(buf[0] == '0' ? buf + 1 : buf);
  }
  t.AddChar(' ');
  Write(t);
}

void WriteFormatted(std::string_view format, std::initializer_list<double> values) {
  FlushDeferred();
  const double* next = values.begin();
  size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '#') {
      PutChar(static_cast<uint8_t>(format[i]));
      ++i;
      continue;
    }
    // A field is a run of '#', with a decimal part only if a '#' follows the point; in "##." the
    // point is plain text. For "##.#" and 3.46, width is 4 and decimals 1, so "3.5" gets one blank
    // before it.
    size_t start = i;
    while (i < format.size() && format[i] == '#') ++i;
    int decimals = 0;
    if (i + 1 < format.size() && format[i] == '.' && format[i + 1] == '#') {
      ++i;
      while (i < format.size() && format[i] == '#') {
        ++i;
        ++decimals;
      }
    }
    int width = static_cast<int>(i - start);
    if (next == values.end()) {  // no value left: the field stays as written
      for (size_t k = start; k < i; ++k) PutChar(static_cast<uint8_t>(format[k]));
      continue;
    }
    ValueText digits = FormatValue(*next++, decimals);
    // A value wider than its field widens the field rather than losing digits.
    for (int pad = width - digits.size(); pad > 0; --pad) PutChar(' ');
    for (int k = 0; k < digits.size(); ++k) PutChar(static_cast<uint8_t>(digits[k]));
  }
}

void ClearScreen() {
  FlushDeferred();
  Cell blank{' ', CurrentAttribute()};
  for (auto& row : plat.screen.cells)
    for (auto& cell : row) cell = blank;
  plat.screen.cursorRow = 1;
  plat.screen.cursorCol = 1;
  plat.screenChanged = true;
}

Cell ReadCell(int row, int col) {
  FlushDeferred();
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return Cell{};
  return CellAt(row, col);
}

void SetColourMode(bool colour) {
  FlushDeferred();
  plat.screen.colourMode = colour;
  plat.screenChanged = true;
}

bool ColourMode() {
  return plat.screen.colourMode;
}

// The buffer needs a cell for every position, row by row; positions off the screen are stored as
// default cells.
void SaveScreenRect(int row1, int col1, int row2, int col2, Cell* buffer) {
  FlushDeferred();
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c) *buffer++ = ReadCell(r, c);
}

void RestoreScreenRect(int row1, int col1, int row2, int col2, const Cell* buffer) {
  FlushDeferred();
  for (int r = row1; r <= row2; ++r) {
    for (int c = col1; c <= col2; ++c) {
      if (r >= 1 && r <= kScreenRows && c >= 1 && c <= kScreenCols) CellAt(r, c) = *buffer;
      // Advances for positions off the screen too, keeping step with the layout SaveScreenRect
      // wrote.
      ++buffer;
    }
  }
  plat.screenChanged = true;
}

// This is the live image, not a copy: later writes show through the reference.
const ScreenImage& ScreenState() {
  FlushDeferred();
  return plat.screen;
}

void SetDeferredWrite(void (*flush)()) {
  plat.deferredFlush = flush;
}
// Several marks before the next flush lead to one call of the function.
void MarkDeferredWrite() {
  plat.deferredPending = true;
}

}  // namespace zanthe
