// The mouse layer over the platform's pointer source. Callers show the pointer and read it on
// every pass of a waiting loop, wait for the release after a press, map the click, and hide the
// pointer before they write their answer. Without a pointer every operation does nothing, so the
// callers' click branches are never taken.
#include "interface/mouse.h"

#include "game/game_context.h"
#include "interface/board_geometry.h"
#include "interface/screen_lines.h"
#include "interface/text_forms.h"
#include "platform/platform.h"
#include "rules/board.h"

namespace zanthe {

void MouseInit() {
  ctx.mousePresent = false;
  ctx.mouseCursorShown = false;
  ctx.mouseButtons = 0;
  if (ctx.mouseDisabled) return;
  ctx.mousePresent = PointerStart();
}

void MouseShow() {
  if (!ctx.mousePresent) return;
  PointerShow(true);
  ctx.mouseCursorShown = true;
}

void MouseHide() {
  if (ctx.mousePresent) PointerShow(false);
  ctx.mouseCursorShown = false;
}

void MouseRead() {
  if (!ctx.mousePresent) return;
  PointerState p = PointerRead();
  ctx.mouseButtons = p.buttons;
  ctx.mouseCol = static_cast<int16_t>(p.col);
  ctx.mouseRow = static_cast<int16_t>(p.row);
  if (ctx.traceMode != 0) {
    // The readout leaves the cursor and colour as they were, so the caller's echo lands right.
    int row = CursorRow(), col = CursorCol();
    int foreground = CurrentForeground(), background = CurrentBackground();
    MoveCursor(kClockLine, 1);
    SetColour(text_colour::kBrightWhite, text_colour::kBlack);
    WriteNumber(ctx.mouseButtons);
    WriteNumber(ctx.mouseCol);
    WriteNumber(ctx.mouseRow);
    MoveCursor(row, col);
    SetColour(foreground, background);
  }
}

void MouseWaitRelease() {
  while (ctx.mouseButtons != 0 && !HungUp()) {
    IdleWait();
    MouseRead();
  }
}

SquarePick SquareAtMouse() {
  int rowStep = SquareTop(2) - SquareTop(1);
  int colStep = SquareLeft(2) - SquareLeft(1);
  for (int r = 1; r <= ctx.boardRows; ++r) {
    int y = SquareTop(r);
    if (ctx.mouseRow < y || ctx.mouseRow >= y + rowStep) continue;
    for (int c = 1; c <= ctx.boardCols; ++c) {
      int x = SquareLeft(c);
      if (ctx.mouseCol >= x && ctx.mouseCol < x + colStep) return SquarePick{r, c};
    }
  }
  return SquarePick{0, 0};
}

void YesNoClick(Text<2>& answer, int qr, int qc) {
  if (ctx.mouseRow != qr) return;
  // "(Y/N)? " ends the question: Y stands six columns before the answer, N four.
  constexpr int kYBack = 6;
  constexpr int kNBack = 4;
  if (ctx.mouseCol == qc - kYBack) answer = Text<2>("Y");
  if (ctx.mouseCol == qc - kNBack) answer = Text<2>("N");
}

void PickLabelAtMouse(Text<2>& answer, int row, int colAfter, int lo, int hi) {
  if (ctx.mouseRow != row || ctx.mouseCol < 1 || ctx.mouseCol > colAfter) return;
  MouseHide();
  char ch = static_cast<char>(ReadCell(row, ctx.mouseCol).ch);
  std::string_view label(&ch, 1);
  if (!LabelInRange(label, lo, hi)) return;
  // Between "9" and "A" lie "=", "?" and others that the lists show but that are no labels.
  for (int i = lo; i <= hi; ++i) {
    if (label == CoordinateLabels[i]) {
      answer = Text<2>(label);
      return;
    }
  }
}

}  // namespace zanthe
