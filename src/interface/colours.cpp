/*
 * Sets the current text colour from the palette, the background and the side colours in ctx, so
 * ctx.palette must point to a palette before Normal, Bright, ClearRow or a bright side colour is
 * used.
 */
#include "interface/colours.h"

#include "game/game_context.h"
#include "interface/screen_lines.h"
#include "platform/platform.h"

namespace zanthe {

void Normal() {
  SetColour(ctx.palette->white, ctx.bgColour);
}

void ClearRow(int row) {
  // The blanks take the current colour, so it is set first.
  Normal();
  MoveCursor(row, 1);
  WriteBlanks(kScreenCols);
}

void Bright() {
  SetColour(ctx.palette->white + ctx.palette->bright, ctx.bgColour);
}

// Brightness and blinking are offsets added to the side's base colour.
void SetSideColour(int side, SideColourMode mode) {
  int colour = side == kWhite ? ctx.whiteColour : ctx.blackColour;
  switch (mode) {
    case SideColourMode::kPlain:
      SetColour(colour, ctx.bgColour);
      break;
    case SideColourMode::kBright:
      SetColour(colour + ctx.palette->bright, ctx.bgColour);
      break;
    case SideColourMode::kBrightBlinking:
      SetColour(colour + ctx.palette->bright + kBlink, ctx.bgColour);
      break;
    default:
      break;
  }
}

}  // namespace zanthe
