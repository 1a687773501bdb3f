// The board: checkered squares of 5 x 3 characters, the pieces, and each side's piece count on
// the edge nearer its home row.
#include "interface/board_display.h"

#include "game/game_context.h"
#include "interface/board_geometry.h"
#include "interface/colours.h"
#include "platform/platform.h"
#include "rules/board.h"

namespace zanthe {

// White's home is board row 1, which DisplayRow puts at the top unless the board is flipped.
int SideAtTop() {
  return ctx.settings.boardFlipped ? kBlack : kWhite;
}

namespace {

// One square with its piece; a marked piece has the triangles beside it in place of the fill.
int DrawSquareOf(Board& board, int row, int col, bool marked) {
  int code = board.cell[row][col];
  // Only rows are mirrored on a flipped board. The shade below comes from board coordinates, so a
  // square keeps it either way: row 1, column 1 sums to 2 and is light.
  int t = SquareTop(DisplayRow(row));
  int l = SquareLeft(col);
  bool light = (row + col) % 2 == 0;
  int fg = light ? ctx.settings.palette->black : ctx.settings.palette->white;
  int bg = light ? ctx.settings.lightSquareColour : ctx.settings.palette->black;
  uint8_t fill = static_cast<uint8_t>(
      light && !ctx.settings.colourDisplay ? kShadeChar : ctx.settings.fillCharCode);
  SetColour(fg, bg);
  for (int line = 0; line < 3; ++line) {
    MoveCursor(t + line, l);
    // The middle line is fill, mark or fill, piece, mark or fill, fill: five characters, matching
    // kSquareWidth.
    if (line == 1 && code != kEmptyCode) {
      WriteChar(fill);
      WriteChar(marked ? kMarkLeft : fill);
      if (ctx.settings.colourDisplay) {
        WriteChar(code < 0 ? kWhiteFace : kBlackFace);
      } else {
        // Without colour both sides show the same 'P' and only its colour tells them apart; the
        // square's own colours must return before the right half is written.
        SetColour(code < 0 ? ctx.settings.palette->white + ctx.settings.palette->bright
                           : ctx.settings.palette->blue,
                  bg);
        WriteChar('P');
        SetColour(fg, bg);
      }
      WriteChar(marked ? kMarkRight : fill);
      WriteChar(fill);
    } else {
      for (int i = 0; i < kSquareWidth; ++i) WriteChar(fill);
    }
  }
  Normal();
  return code;
}

}  // namespace

int DrawSquare(Board& board, int row, int col) {
  return DrawSquareOf(board, row, col, false);
}

void MarkNextToGo(Board& board, int side) {
  if (!ctx.settings.showNextToGo || (side != kWhite && side != kBlack)) return;
  const PlacementQueue& queue = ctx.placementQueue[side];
  if (queue.count < 1 || queue.count < ctx.pieceLimit) return;
  const Square oldest = queue.entry[1];
  // OnBoard must come first, since it keeps a bad position from indexing board.cell.
  if (!OnBoard(oldest.row, oldest.col) || !OwnedBy(side, board.cell[oldest.row][oldest.col]))
    return;
  DrawSquareOf(board, oldest.row, oldest.col, true);
}

void DrawBoard(Board& board) {
  // Row 0 holds no squares but each side's piece count, recounted here by the sign of each code.
  board.cell[0][kWhite] = 0;
  board.cell[0][kBlack] = 0;
  int n = ctx.boardRows;
  for (int row = 1; row <= n; ++row) {
    for (int col = 1; col <= n; ++col) {
      int code = DrawSquare(board, row, col);
      if (code < 0) ++board.cell[0][kWhite];
      if (code > 0) ++board.cell[0][kBlack];
    }
  }
  EdgeRows edges = BoardEdgeRows();
  for (int side = kWhite; side <= kBlack; ++side) {
    // The counts stand on the middle line of the edge squares: with SquareTop giving 4 and 19, the
    // edges are 6 and 19 and the counts go on rows 5 and 20.
    int line = side == SideAtTop() ? edges.a - 1 : edges.b + 1;
    MoveCursor(line, SquareLeft(1) - 3);
    SetSideColour(side, SideColourMode::kPlain);
    WriteFormatted("##", {static_cast<double>(board.cell[0][side])});
  }
  Normal();
}

EdgeRows BoardEdgeRows() {
  return EdgeRows{SquareTop(1) + 2, SquareTop(ctx.boardRows)};
}

}  // namespace zanthe
