// The mouse layer: pointer shown and hidden, buttons and cell read, clicks mapped to a square, a
// yes/no answer or a listed label. Without a pointer (or with the D letter) it does nothing.
#pragma once

#include "platform/text.h"

namespace zanthe {

void MouseInit();
void MouseShow();
void MouseHide();
void MouseRead();
void MouseWaitRelease();
struct SquarePick {
  int row;
  int col;
};
SquarePick SquareAtMouse();
void YesNoClick(Text<2>& answer, int qr, int qc);
void PickLabelAtMouse(Text<2>& answer, int row, int colAfter, int lo, int hi);

}  // namespace zanthe
