/*
 * Sets the current screen colours from the palette and the settings; a colour stays in force for
 * the writes that follow until the next call changes it. Brightness and blinking are added to the
 * base colour number.
 */
#include "interface/colours.h"

#include "game/game_context.h"
#include "interface/screen_lines.h"
#include "platform/platform.h"

namespace zanthe {

void Normal() {
  SetColour(ctx.settings.palette->white, ctx.settings.bgColour);
}

void ClearRow(int row) {
  Normal();
  MoveCursor(row, 1);
  WriteBlanks(kScreenCols);
}

void Bright() {
  SetColour(ctx.settings.palette->white + ctx.settings.palette->bright, ctx.settings.bgColour);
}

void SetSideColour(int side, SideColourMode mode) {
  // Any side but kWhite gets Black's colour.
  int colour = side == kWhite ? ctx.settings.whiteColour : ctx.settings.blackColour;
  switch (mode) {
    case SideColourMode::kPlain:
      SetColour(colour, ctx.settings.bgColour);
      break;
    case SideColourMode::kBright:
      SetColour(colour + ctx.settings.palette->bright, ctx.settings.bgColour);
      break;
    case SideColourMode::kBrightBlinking:
      SetColour(colour + ctx.settings.palette->bright + kBlink, ctx.settings.bgColour);
      break;
    default:
      break;
  }
}

}  // namespace zanthe
