// The mouse layer. Until it is built there is no pointer: every operation does nothing.
#include "interface/mouse7.h"

#include "match/game_context.h"

namespace zanthe {

void MouseInit() {
  ctx.mousePresent = false;
  ctx.mouseCursorShown = false;
}
void MouseSetTextCursor() {}
void MouseShow() {}
void MouseHide() {
  ctx.mouseCursorShown = false;
}
void MouseRead() {
  ctx.mouseButtons = 0;
}
void MouseWaitRelease() {}
SquarePick SquareAtMouse() {
  return SquarePick{0, 0};
}
void YesNoClick(Text<2>&, int, int) {}
void PickLabelAtMouse(Text<2>&, int, int, int, int) {}

}  // namespace zanthe
