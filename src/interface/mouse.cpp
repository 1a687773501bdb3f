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
  ctx.ui.mouse.present = false;
  ctx.ui.mouse.cursorShown = false;
  ctx.ui.mouse.buttons = 0;
  if (ctx.settings.mouseDisabled) return;
  ctx.ui.mouse.present = PointerStart();
}

void MouseShow() {
  if (!ctx.ui.mouse.present) return;
  PointerShow();
  ctx.ui.mouse.cursorShown = true;
}

void MouseHide() {
  if (ctx.ui.mouse.present) PointerHide();
  ctx.ui.mouse.cursorShown = false;
}

void MouseRead() {
  if (!ctx.ui.mouse.present) return;
  PointerState p = PointerRead();
  ctx.ui.mouse.buttons = p.buttons;
  ctx.ui.mouse.col = static_cast<int16_t>(p.col);
  ctx.ui.mouse.row = static_cast<int16_t>(p.row);
  if (ctx.settings.traceMode != 0) {
    // The readout leaves the cursor and colour as they were, so the caller's echo lands right.
    int row = CursorRow(), col = CursorCol();
    int foreground = CurrentForeground(), background = CurrentBackground();
    MoveCursor(kClockLine, 1);
    SetColour(text_colour::kBrightWhite, text_colour::kBlack);
    WriteNumber(ctx.ui.mouse.buttons);
    WriteNumber(ctx.ui.mouse.col);
    WriteNumber(ctx.ui.mouse.row);
    MoveCursor(row, col);
    SetColour(foreground, background);
  }
}

void MouseWaitRelease() {
  while (ctx.ui.mouse.buttons != 0 && !HungUp()) {
    IdleWait();
    MouseRead();
  }
}

SquarePick SquareAtMouse() {
  int rowStep = SquareTop(2) - SquareTop(1);
  int colStep = SquareLeft(2) - SquareLeft(1);
  for (int r = 1; r <= ctx.boardRows; ++r) {
    int y = SquareTop(r);
    if (ctx.ui.mouse.row < y || ctx.ui.mouse.row >= y + rowStep) continue;
    for (int c = 1; c <= ctx.boardCols; ++c) {
      int x = SquareLeft(c);
      if (ctx.ui.mouse.col >= x && ctx.ui.mouse.col < x + colStep) return SquarePick{r, c};
    }
  }
  return SquarePick{0, 0};
}

void YesNoClick(Text<2>& answer, int qr, int qc) {
  if (ctx.ui.mouse.row != qr) return;
  // "(Y/N)? " ends the question: Y stands six columns before the answer, N four.
  constexpr int kYBack = 6;
  constexpr int kNBack = 4;
  if (ctx.ui.mouse.col == qc - kYBack) answer = Text<2>("Y");
  if (ctx.ui.mouse.col == qc - kNBack) answer = Text<2>("N");
}

void PickLabelAtMouse(Text<2>& answer, int row, int colAfter, int lo, int hi) {
  if (ctx.ui.mouse.row != row || ctx.ui.mouse.col < 1 || ctx.ui.mouse.col > colAfter) return;
  MouseHide();
  char ch = static_cast<char>(ReadCell(row, ctx.ui.mouse.col).ch);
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
