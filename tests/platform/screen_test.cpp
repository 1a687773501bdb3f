// The virtual screen: writing, formatting, reading back.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/scripted_host.h"

namespace zanthe {
namespace {

// Each test starts on a blank screen in colour 7 on 0 with the cursor at row 1, column 1, and
// reads the result back through the scripted host.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.Attach();
    SetColour(7, 0);
    ClearScreen();
  }
  std::string Text(int row, int col, int length) { return host.Text(row, col, length); }
  ScriptedHost host;
};

// Each run of # takes the next value, right-aligned in the width of the run. A half is not rounded
// to even: 2.5 in ##### shows as 3.
TEST_F(ScreenTest, WriteFormattedRoundsAndRightAligns) {
  struct Case {
    const char* format;
    std::initializer_list<double> values;
    const char* shown;
  } cases[] = {
      {"###", {599.6}, "600"},
      {"###", {5}, "  5"},
      {"###", {-5}, " -5"},
      {"#.#", {2.5}, "2.5"},
      {"#.#", {0.1f}, "0.1"},
      {"#.#", {9.94}, "9.9"},
      {"#####", {2.5}, "    3"},
      {"GAME:#####  ROUND:#####", {12, 3}, "GAME:   12  ROUND:    3"},
      {"L:## Q:###### ", {3, -150}, "L: 3 Q:  -150 "},
      {"EVALS:#########", {1234567890123.0}, "EVALS:1234567890123"},  // a wide value widens
      {"  (##)", {-2}, "  (-2)"},
      {"a.b#", {7}, "a.b7"},  // a point not between two runs is text
      // A value that rounds to zero is written without a sign, from either side of it.
      {"###", {-0.4}, "  0"},
      {"###", {-0.0}, "  0"},
      {"#.#", {-0.04}, "0.0"},
      {"L:## Q:###### ", {1, -0.3}, "L: 1 Q:     0 "},
  };
  for (const Case& c : cases) {
    MoveCursor(5, 1);
    // Wipes what the case before left in the row. The blanks move the cursor, so it has to be set
    // again before the formatted write.
    WriteBlanks(80);
    MoveCursor(5, 1);
    WriteFormatted(c.format, c.values);
    EXPECT_EQ(Text(5, 1, static_cast<int>(std::string(c.shown).size())), c.shown) << c.format;
  }
}

TEST_F(ScreenTest, WriteNumberHasSignPlaceAndTrailingBlank) {
  MoveCursor(3, 1);
  WriteNumber(-1);
  WriteNumber(5);
  WriteNumber(0);
  // A minus sign or a blank comes before the digits and a blank after them: "-1 ", " 5 " and " 0 "
  // make the nine characters.
  EXPECT_EQ(Text(3, 1, 9), "-1  5  0 ");
}

TEST_F(ScreenTest, WriteAtLastCellChangesOnlyThatCell) {
  // A copy, so that the write below cannot change it.
  ScreenImage before = ScreenState();
  SetColour(14, 1);
  MoveCursor(25, 80);
  Write("X");
  const ScreenImage& after = ScreenState();
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      // The cursor counts from 1 and the cells from 0, so row 25, column 80 is cells[24][79].
      if (r == 24 && c == 79) {
        EXPECT_EQ(after.cells[r][c], (Cell{'X', 0x1E}));
      } else {
        EXPECT_EQ(after.cells[r][c], before.cells[r][c]) << r << "," << c;
      }
    }
  }
  // The cursor stays on the last cell instead of wrapping.
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(CursorCol(), 80);
}

TEST_F(ScreenTest, WriteWrapsAtColumn80AndAttributesCarryColoursAndBlink) {
  SetColour(31, 4);
  MoveCursor(2, 79);
  Write("ABC");
  // Colour 31 is 15 plus 16 for blink, which becomes bit 7: 0x80 + 4 * 16 + 15 = 0xCF.
  EXPECT_EQ(ReadCell(2, 79), (Cell{'A', 0xCF}));
  EXPECT_EQ(ReadCell(2, 80).ch, 'B');
  EXPECT_EQ(ReadCell(3, 1).ch, 'C');
  EXPECT_EQ(CursorRow(), 3);
  EXPECT_EQ(CursorCol(), 2);
}

TEST_F(ScreenTest, ClearScreenUsesCurrentColoursAndHomesCursor) {
  SetColour(7, 1, 3);
  MoveCursor(10, 10);
  ClearScreen();
  EXPECT_EQ(ReadCell(13, 40), (Cell{' ', 0x17}));
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorCol(), 1);
  EXPECT_EQ(BorderColour(), 3);
}

TEST_F(ScreenTest, DeferredWriteIsFlushedBeforeTheScreenIsRead) {
  // Static, so that the lambda can count without a capture.
  static int flushes = 0;
  flushes = 0;
  SetDeferredWrite([] {
    ++flushes;
    MoveCursor(4, 1);
    Write("LATE");
  });
  MarkDeferredWrite();
  // A second mark before the flush adds no second call.
  MarkDeferredWrite();
  EXPECT_EQ(flushes, 0);
  EXPECT_EQ(ReadCell(4, 1).ch, 'L');
  EXPECT_EQ(flushes, 1);
  // Takes the hook away so that it does not stay set after this test.
  SetDeferredWrite(nullptr);
}

TEST_F(ScreenTest, SavedRectangleComesBackCellForCell) {
  SetColour(3, 5);
  MoveCursor(1, 1);
  Write("HELLO");
  Cell saved[2 * 5];
  SaveScreenRect(1, 1, 2, 5, saved);
  SetColour(7, 0);
  MoveCursor(1, 1);
  Write("#####");
  // A colour and a cursor position unlike those used before, so that a restore that changed either
  // would show.
  SetColour(2, 2);
  MoveCursor(9, 9);
  RestoreScreenRect(1, 1, 2, 5, saved);
  EXPECT_EQ(Text(1, 1, 5), "HELLO");
  EXPECT_EQ(ReadCell(1, 1).attr, 0x53);
  EXPECT_EQ(CursorRow(), 9);  // neither the cursor nor the colour move
  EXPECT_EQ(CurrentAttribute(), 0x22);
}

}  // namespace
}  // namespace zanthe
