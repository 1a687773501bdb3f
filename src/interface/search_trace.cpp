// The search trace: the board following the search ply by ply, a line per tried move, each
// node's window and figures, and the line for a listed move whose square is not free.
#include "interface/search_trace.h"

#include "game/game_context.h"
#include "interface/board_display.h"
#include "interface/board_geometry.h"
#include "interface/colours.h"
#include "interface/text_forms.h"
#include "interface/thinking_display.h"
#include "platform/platform.h"
#include "rules/board.h"
#include "rules/plies.h"

namespace zanthe {

namespace {

double D(int v) {
  // WriteFormatted takes its figures in braces, where an int variable does not convert to double
  // implicitly.
  return static_cast<double>(v);
}

}  // namespace

int TraceRow(int p) {
  // Ply 1 shares the row of the board's top square, and each deeper ply stands one row lower.
  return SquareTop(1) + p - 1;
}

void ShowPlyBoard(int p) {
  // The ply is copied into a local board, so drawing it leaves the game's own board alone.
  Board grid;
  PlyToBoard(p, grid);
  DrawBoard(grid);
}

void ShowTryLine(int p, int index, int row, int col, bool free) {
  // The side comes from the ply, not from ctx.sideToMove, which stays with the game's real mover.
  const int side = ctx.plies.plySide[p];
  const int colour = (side == kWhite ? ctx.settings.palette->white : ctx.settings.palette->red) +
                     ctx.settings.palette->bright;
  SetColour(colour, ctx.settings.bgColour);
  MoveCursor(TraceRow(p), 1);
  Write(side == kWhite ? "W" : "B");
  WriteFormatted("## ##/## ", {D(p), D(index), D(ctx.plies.moveLists[p].Count())});
  WriteFormatted("-> # # ", {D(DisplayRow(row)), D(col)});
  Write(free ? "T" : "F");
  Normal();
}

// Works from the screen alone: each character is read back and rewritten in place, so the move
// need not be known. A second call changes nothing more for a line drawn in plain bright colours.
void DimTryLine(int p) {
  const int row = TraceRow(p);
  for (int x = 1; x <= SquareLeft(1) - 4; ++x) {
    const Cell cell = ReadCell(row, x);
    if (cell.ch == ' ') continue;
    int foreground = ForegroundOfAttribute(cell.attr);
    // Takes off the bright bit: 15 becomes 7. Exactly 8 is kept, since it would become 0.
    if (foreground > 8) foreground -= 8;
    SetColour(foreground, ctx.settings.bgColour);
    MoveCursor(row, x);
    WriteChar(cell.ch);
  }
  Normal();
}

// The bounds stand on the same screen row as the ply's try line.
void ShowTraceWindow(int p) {
  SetColour(ctx.settings.palette->cyan, ctx.settings.bgColour);
  MoveCursor(TraceRow(p), SquareLeft(ctx.boardRows + 1) + 1);
  WriteFormatted("###### ######", {D(ctx.search.alphaBound[p]), D(ctx.search.betaBound[p])});
  Normal();
}

void ShowNodeFigures(int p) {
  const SearchState& st = ctx.search;
  SetColour(ctx.settings.palette->white + ctx.settings.palette->bright, ctx.settings.bgColour);
  MoveCursor(2, 1);
  // L is the ply the search is at; the other figures are read at p.
  WriteFormatted("L:## Q:###### ", {D(st.searchPly), D(st.plyScore[p])});
  WriteFormatted("LO:###### HI:###### BEST:######",
                 {D(st.alphaBound[p]), D(st.betaBound[p]), D(st.bestScore[p])});
  Normal();
}

void ShowProblemLine(int p, int index, int row, int col) {
  // Clears row 2 and leaves the cursor at its start, so the writes below need no MoveCursor.
  // ShowNodeFigures uses the same row.
  ShowDiagnosticLine();
  Board grid;
  PlyToBoard(p, grid);
  // A row or column outside 0..6 is shown with code 0 instead of being looked up in the grid.
  const int code = row >= 0 && row <= 6 && col >= 0 && col <= 6 ? grid.cell[row][col] : 0;
  WriteFormatted("MAKETRY PROB PLAYER## LEVEL##: ", {D(ctx.plies.plySide[p]), D(p)});
  WriteFormatted("###/### ", {D(index), D(ctx.plies.moveLists[p].Count())});
  WriteFormatted("P -> ## ##", {D(DisplayRow(row)), D(col)});
  WriteFormatted(" ##", {D(code)});
}

}  // namespace zanthe
