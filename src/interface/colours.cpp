#include "interface/colours.h"

#include "game/game_context.h"
#include "interface/screen_lines.h"
#include "platform/platform.h"

namespace zanthe {

void Normal() {
  SetColour(ctx.palette->white, ctx.bgColor);
}

void ClearRow(int row) {
  Normal();
  MoveCursor(row, 1);
  WriteBlanks(kScreenCols);
}

void Bright() {
  SetColour(ctx.palette->white + ctx.palette->bright, ctx.bgColor);
}

void SetSideColour(int side, SideColourMode mode) {
  int colour = side == kWhite ? ctx.whiteColor : ctx.blackColor;
  switch (mode) {
    case SideColourMode::kPlain:
      SetColour(colour, ctx.bgColor);
      break;
    case SideColourMode::kBright:
      SetColour(colour + ctx.palette->bright, ctx.bgColor);
      break;
    case SideColourMode::kBrightBlinking:
      SetColour(colour + ctx.palette->bright + kBlink, ctx.bgColor);
      break;
    default:
      break;
  }
}

}  // namespace zanthe
