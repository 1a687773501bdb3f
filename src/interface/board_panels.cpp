// The panels beside the board: each side's line score at the turn start, and the draw countdown
// after a refused draw offer.
#include "interface/board_panels.h"

#include "game/game_context.h"
#include "interface/board_display.h"
#include "interface/board_geometry.h"
#include "interface/colours.h"
#include "interface/screen_lines.h"
#include "platform/platform.h"
#include "rules/board.h"

namespace zanthe {

namespace {

// "######": a line score right-aligned, one column clear of the board.
constexpr int kLineScoreWidth = 6;

}  // namespace

void ShowLineScores() {
  for (int side = kWhite; side <= kBlack; ++side) {
    int row = side == SideAtTop() ? SquareTop(1) : SquareTop(ctx.boardRows) + 2;
    MoveCursor(row, SquareLeft(1) - kLineScoreWidth - 1);
    SetSideColour(side, SideColourMode::kPlain);
    WriteFormatted("######", {static_cast<double>(ctx.lines.score[side])});
  }
  Normal();
}

void ShowDrawCountdown() {
  int n = ctx.boardRows;
  int y = SquareTop(n / 2 + 1);
  int x = SquareLeft(n + 1) + 1;
  if (ctx.drawPending) {
    SetSideColour(Opponent(ctx.drawSide), SideColourMode::kPlain);
    MoveCursor(y, x);
    Write("DRAW IN");
    int left = ctx.drawRound - ctx.roundNumber;
    MoveCursor(y + 1, x);
    WriteFormatted("#####", {static_cast<double>(left < 0 ? 0 : left)});
    MoveCursor(y + 2, x);
    int side = ctx.drawSide >= 1 && ctx.drawSide <= 2 ? ctx.drawSide : 1;
    WriteFormatted("  (##)", {static_cast<double>(ctx.piecesAtRefusal[side] -
                                                  ctx.piecesAtRefusal[Opponent(side)])});
    Normal();
  } else {
    Normal();
    for (int line = 0; line < 3; ++line) {
      MoveCursor(y + line, x);
      WriteBlanks(ColumnsFrom(x));
    }
  }
}

}  // namespace zanthe
