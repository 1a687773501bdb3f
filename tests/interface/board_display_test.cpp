// Golden screens of the board: squares, pieces, counts and the side information, for every size
// and both orientations, on a colour and on a monochrome screen.
#include <gtest/gtest.h>

#include <vector>

#include "interface/board_display.h"
#include "interface/board_panels.h"
#include "interface/colours.h"
#include "interface/message_line.h"
#include "platform/platform.h"
#include "rules/lines.h"
#include "support/game_fixture.h"

namespace zanthe {
namespace {

using testing::GameFixture;

class BoardDisplayTest : public GameFixture {};

struct Geometry {
  int n;
  int top;     // first screen row of the board
  int bottom;  // last screen row
  int msgAbove;
  int msgBelow;
};
constexpr Geometry kGeometry[] = {
    {3, 10, 18, 9, 19}, {4, 8, 19, 7, 20}, {5, 6, 20, 5, 21}, {6, 4, 21, 3, 22}};

TEST_F(BoardDisplayTest, SquaresCountsScoresAndMessageLinesForEverySizeAndOrientation) {
  for (const Geometry& g : kGeometry) {
    for (bool flipped : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "N=" << g.n << " flipped=" << flipped);
      NewGame(g.n, g.n, flipped);
      Put(1, {{1, 1}});
      Put(2, {{1, 2}});
      DrawBoard(ctx.gameBoard);
      UpdateLineScores(ctx.gameBoard, ctx.sideToMove);
      ShowLineScores();
      int right = 28 + 5 * g.n;
      // Board row 1 is at the top unless flipped; its square (1, 1) is always light.
      int row1Top = flipped ? g.bottom - 2 : g.top;
      EXPECT_EQ(At(row1Top + 1, 31), (Cell{2, 0x30}));  // WHITE: solid face on cyan
      EXPECT_EQ(At(row1Top + 1, 36), (Cell{1, 0x07}));  // BLACK: outlined face on black
      EXPECT_EQ(At(row1Top, 29), (Cell{' ', 0x30}));    // light square fill
      EXPECT_EQ(At(row1Top, 34), (Cell{' ', 0x07}));    // dark square fill
      // The top-right square is board (1, N), or (N, N) when flipped.
      bool topRightLight = flipped || g.n % 2 == 1;
      EXPECT_EQ(At(g.top, right).attr, topRightLight ? 0x30 : 0x07);
      EXPECT_EQ(At(g.top, right + 1), (Cell{' ', 0x17}));  // nothing right of the board
      EXPECT_EQ(At(g.bottom + 1, 29).attr, 0x17);          // nothing below it
      // The side at the top shows its score on the board's top line, its count below it.
      int topSide = flipped ? 2 : 1;
      int bottomSide = 3 - topSide;
      auto sideAttr = [](int side) { return side == 1 ? 0x17 : 0x14; };
      // Each side: one piece (longest run 1 = 100) plus a placement for every empty square.
      std::string score = std::to_string(g.n * g.n - 2 + 100);
      score = std::string(6 - score.size(), ' ') + score;
      EXPECT_EQ(Text(g.top, 22, 6), score);
      EXPECT_EQ(At(g.top, 27).attr, sideAttr(topSide));
      EXPECT_EQ(Text(g.top + 1, 26, 2), " 1");
      EXPECT_EQ(At(g.top + 1, 27).attr, sideAttr(topSide));
      EXPECT_EQ(Text(g.bottom, 22, 6), score);
      EXPECT_EQ(At(g.bottom, 27).attr, sideAttr(bottomSide));
      EXPECT_EQ(Text(g.bottom - 1, 26, 2), " 1");
      EXPECT_EQ(At(g.bottom - 1, 27).attr, sideAttr(bottomSide));
      // Message lines just above and below the board.
      EXPECT_EQ(MessageLinePosition(topSide).row, g.msgAbove);
      EXPECT_EQ(MessageLinePosition(bottomSide).row, g.msgBelow);
      EXPECT_EQ(MessageLinePosition(1).col, 29);
    }
  }
}

TEST_F(BoardDisplayTest, MonochromeShowsShadedLightSquaresAndTwoDistinctPieces) {
  NewGame(3, 3, false, /*colour=*/false);
  Put(1, {{1, 1}});
  Put(2, {{2, 1}});
  DrawBoard(ctx.gameBoard);
  EXPECT_EQ(At(10, 29), (Cell{177, 0x70}));  // light square: shade, black on white
  EXPECT_EQ(At(11, 31), (Cell{'P', 0x7F}));  // WHITE: bright P on the light square
  EXPECT_EQ(At(13, 29), (Cell{' ', 0x07}));  // dark square: blank
  EXPECT_EQ(At(14, 31), (Cell{'P', 0x01}));  // BLACK: P in blue (underlined on a mono screen)
}

// The cells that differ between two screens, as (row, col, cell of `after`).
struct ChangedCell {
  int row;
  int col;
  Cell cell;
  bool operator==(const ChangedCell&) const = default;
};
std::vector<ChangedCell> Changes(const ScreenImage& before, const ScreenImage& after) {
  std::vector<ChangedCell> changes;
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col)
      if (!(before.cells[row - 1][col - 1] == after.cells[row - 1][col - 1]))
        changes.push_back({row, col, after.cells[row - 1][col - 1]});
  return changes;
}

// A 3 x 3 game at the piece limit: WHITE's oldest piece stands on the light square (1, 1),
// BLACK's on the dark square (2, 1). With --show-next only the two fill cells beside the piece
// to go become triangles in the square's own colours; without it, or for a side below its
// limit, not one cell changes.
TEST_F(BoardDisplayTest, TheNextPieceToGoIsMarkedOnlyWithTheOptionAndOnlyAtTheLimit) {
  for (bool colour : {true, false}) {
    for (bool option : {false, true}) {
      for (int side : {1, 2}) {
        for (bool atLimit : {false, true}) {
          SCOPED_TRACE(::testing::Message() << "colour=" << colour << " option=" << option
                                            << " side=" << side << " atLimit=" << atLimit);
          NewGame(3, 3, false, colour);
          ctx.settings.showNextToGo = option;
          Put(1, {{1, 1}, {1, 2}});
          Put(2, {{2, 1}, {2, 2}});
          if (atLimit) Put(side, {{3, side == 1 ? 2 : 3}});
          DrawBoard(ctx.gameBoard);
          const ScreenImage plain = host->Screen();
          MarkNextToGo(ctx.gameBoard, side);
          std::vector<ChangedCell> expected;
          if (option && atLimit) {
            const int row = side == 1 ? 11 : 14;  // the middle line of board row 1 or 2
            const uint8_t attr = At(row, 29).attr;
            EXPECT_EQ(attr, side == 1 ? (colour ? 0x30 : 0x70) : 0x07);
            expected = {{row, 30, Cell{kMarkLeft, attr}}, {row, 32, Cell{kMarkRight, attr}}};
          }
          EXPECT_EQ(Changes(plain, host->Screen()), expected);
          // The piece itself stays as it was drawn.
          EXPECT_EQ(At(11, 31), plain.cells[10][30]);
          // A redraw of the board draws the square plain again.
          DrawBoard(ctx.gameBoard);
          EXPECT_TRUE(Changes(plain, host->Screen()).empty());
        }
      }
    }
  }
}

TEST_F(BoardDisplayTest, DrawBoardRecountsTheCounters) {
  NewGame(4, 5);
  Put(1, {{1, 1}, {2, 2}});
  ctx.gameBoard.cell[0][1] = 9;  // wrong on purpose
  DrawBoard(ctx.gameBoard);
  EXPECT_EQ(ctx.gameBoard.cell[0][1], 2);
  EXPECT_EQ(ctx.gameBoard.cell[0][2], 0);
}

TEST_F(BoardDisplayTest, SideColourModes) {
  NewGame(4, 4);
  ctx.settings.whiteColour = 5;
  SetSideColour(1, SideColourMode::kPlain);
  EXPECT_EQ(CurrentAttribute(), 0x15);
  SetSideColour(2, SideColourMode::kBright);
  EXPECT_EQ(CurrentAttribute(), 0x1C);
  SetSideColour(1, SideColourMode::kBrightBlinking);
  EXPECT_EQ(CurrentAttribute(), 0x9D);
  SetSideColour(2, static_cast<SideColourMode>(7));  // any other mode changes nothing
  EXPECT_EQ(CurrentAttribute(), 0x9D);
}

}  // namespace
}  // namespace zanthe
