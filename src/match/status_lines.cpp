// The function keys and cursor keys as events, and the status lines on rows 23 to 25.
#include "match/status_lines.h"

#include "game/game_context.h"
#include "interface/colours.h"
#include "interface/help_viewer.h"
#include "interface/message_line.h"
#include "interface/mouse.h"
#include "match/clocks.h"
#include "match/quit_dialog.h"
#include "platform/platform.h"
#include "rules/board.h"

namespace zanthe {

namespace {

void SoundKeyHandler() {
  CursorSnapshot(1);
  ctx.soundOn = !ctx.soundOn;
  ShowSoundKey();
  CursorSnapshot(2);
}

void WhitePlayerHandler() {
  ctx.playerType[1] = static_cast<int16_t>(3 - ctx.playerType[1]);
  ShowPlayers();
}

void BlackPlayerHandler() {
  ctx.playerType[2] = static_cast<int16_t>(3 - ctx.playerType[2]);
  ShowPlayers();
}

void HelpKeyHandler() {
  KeyEvents(5, false);
  KeyEvents(1, false);
  bool pointerWasShown = ctx.mouseCursorShown;
  if (pointerWasShown) MouseHide();
  SaveCursor(ctx.helpHandlerCursor);
  ShowHelp(ctx.helpSettingsReady);
  RestoreCursor(ctx.helpHandlerCursor);
  if (pointerWasShown) MouseShow();
  KeyEvents(1, true);
  KeyEvents(5, true);
}

// F6 and F9: the side's colour, with the colour and player keys off meanwhile.
void ColourKeyHandler(int ownKey, int otherKey, void (*cycle)()) {
  if (!ctx.colorDisplay) return;
  const int keys[4] = {ownKey, otherKey, 3, 4};
  for (int k : keys) KeyEvents(k, false);
  CursorSnapshot(1);
  cycle();
  ShowMatchLine();
  ShowPlayers();
  CursorSnapshot(2);
  for (int i = 3; i >= 0; --i) KeyEvents(keys[i], true);
}

void WhiteColourHandler() {
  ColourKeyHandler(6, 9, CycleWhiteColor);
}
void BlackColourHandler() {
  ColourKeyHandler(9, 6, CycleBlackColor);
}

void LevelDownHandler() {
  CursorSnapshot(1);
  ctx.level = static_cast<int16_t>(ctx.level - 1);
  ShowLevel();
  CursorSnapshot(2);
}

void LevelUpHandler() {
  CursorSnapshot(1);
  ctx.level = static_cast<int16_t>(ctx.level + 1);
  ShowLevel();
  CursorSnapshot(2);
}

void BorderHandler() {
  if (!ctx.colorDisplay) {
    ctx.borderColor = 0;
    return;
  }
  ctx.borderColor = static_cast<int16_t>(ctx.borderColor + 1);
  if (ctx.borderColor < 0 || ctx.borderColor > 7) ctx.borderColor = 0;
  SetColour(ctx.palette->white, ctx.bgColor, ctx.borderColor);
}

void ChangeMoveDelay(float step) {
  CursorSnapshot(1);
  ctx.moveDelay += step;
  if (ctx.moveDelay < 0.1f) ctx.moveDelay = 0.1f;
  if (ctx.moveDelay > 9.9f) ctx.moveDelay = 9.9f;
  ShowMoveDelay();
  CursorSnapshot(2);
}

void DelayUpHandler() {
  ChangeMoveDelay(0.1f);
}
void DelayDownHandler() {
  ChangeMoveDelay(-0.1f);
}
void ConsumeKeyHandler() {}

void ShowColourKey(int col, std::string_view label, uint8_t glyph, int colour) {
  SetColour(ctx.palette->white, ctx.bgColor);
  MoveCursor(24, col);
  Write(label);
  SetColour(colour, colour == ctx.bgColor ? ctx.palette->black : ctx.bgColor);
  WriteChar(glyph);
  Normal();
}

void SetMonochromeSideColours() {
  ctx.whiteColor = ctx.palette->cyan;
  ctx.blackColor = ctx.palette->red;
  ctx.neutralColor = ctx.palette->green;
}

}  // namespace

void InstallEventHandlers() {
  OnKey(1, QuitKeyHandler);
  OnKey(2, SoundKeyHandler);
  OnKey(3, WhitePlayerHandler);
  OnKey(4, BlackPlayerHandler);
  OnKey(5, HelpKeyHandler);
  OnKey(6, WhiteColourHandler);
  OnKey(7, LevelDownHandler);
  OnKey(8, LevelUpHandler);
  OnKey(9, BlackColourHandler);
  OnKey(10, BorderHandler);
  OnKey(11, DelayUpHandler);
  OnKey(12, ConsumeKeyHandler);
  OnKey(13, ConsumeKeyHandler);
  OnKey(14, DelayDownHandler);
  OnTimer(1.0, ClockTick);
}

void DrawGameScreen() {
  MouseHide();
  SetColour(ctx.palette->white, ctx.bgColor, ctx.borderColor);
  ClearScreen();
  MoveCursor(25, 1);
  Write("F1=QUIT ");
  ShowSoundKey();
  Normal();
  MoveCursor(25, 18);
  Write("F3/F4=WHITE/BLACK");
  ShowPlayers();
  Normal();
  MoveCursor(25, 36);
  Write("  F5=HELP  ");
  ShowMoveDelay();
  ShowLevel();
  ShowWhiteColourKey();
  ShowBlackColourKey();
  ShowMatchLine();
}

void ShowSoundKey() {
  Normal();
  MoveCursor(25, 9);
  Write(ctx.soundOn ? "F2=MUTE " : "F2=SOUND");
}

void ShowPlayers() {
  MoveCursor(24, 55);
  SetColour(ctx.whiteColor, ctx.bgColor);
  Write("F3:WHITE=");
  Write(kPlayerTypeLabels[ctx.playerType[1] == kCmp ? 2 : 1]);
  SetColour(ctx.blackColor, ctx.bgColor);
  Write(" F4:BLACK=");
  Write(kPlayerTypeLabels[ctx.playerType[2] == kCmp ? 2 : 1]);
  Normal();
}

void ShowMoveDelay() {
  Normal();
  MoveCursor(23, 77);
  WriteFormatted("#.#", {static_cast<double>(ctx.moveDelay)});
}

void ShowLevel() {
  if (ctx.level < 1) ctx.level = 1;
  if (ctx.level > ctx.maxLevel) ctx.level = ctx.maxLevel;
  Normal();
  MoveCursor(25, 46);
  WriteFormatted("F7/F8=LEVEL (#)", {static_cast<double>(ctx.level)});
}

void ShowMatchLine() {
  MoveCursor(24, 1);
  SetColour(ctx.palette->magenta, ctx.bgColor);
  Write("MATCHES: ");
  SetColour(ctx.neutralColor, ctx.bgColor);
  WriteFormatted("TIE:######", {static_cast<double>(ctx.matchTally[0])});
  SetColour(ctx.whiteColor, ctx.bgColor);
  WriteFormatted("  WHITE:####", {static_cast<double>(ctx.matchTally[1])});
  SetColour(ctx.blackColor, ctx.bgColor);
  WriteFormatted("  BLACK:####", {static_cast<double>(ctx.matchTally[2])});
  Normal();
}

void ShowWhiteColourKey() {
  if (!ctx.colorDisplay) {
    SetMonochromeSideColours();
    return;
  }
  ShowColourKey(45, "F6=", 2, ctx.whiteColor);
}

void ShowBlackColourKey() {
  if (!ctx.colorDisplay) {
    SetMonochromeSideColours();
    return;
  }
  ShowColourKey(50, "F9=", 1, ctx.blackColor);
}

namespace {

// Steps a side colour through 2..7, skipping the other side's colour.
void CycleSideColour(int16_t& colour, int16_t other) {
  do {
    colour = static_cast<int16_t>(colour + 1);
    if (colour < 2) colour = 7;
    if (colour > 7) colour = 2;
  } while (colour == other);
  SettleColors();
}

}  // namespace

void CycleWhiteColor() {
  CycleSideColour(ctx.whiteColor, ctx.blackColor);
  ShowWhiteColourKey();
}

void CycleBlackColor() {
  CycleSideColour(ctx.blackColor, ctx.whiteColor);
  ShowBlackColourKey();
}

void SettleColors() {
  if (ctx.lightSquareColor == ctx.whiteColor)
    ctx.lightSquareColor =
        ctx.lightSquareColor == ctx.palette->white ? ctx.palette->cyan : ctx.palette->white;
  while (ctx.neutralColor == ctx.whiteColor || ctx.neutralColor == ctx.blackColor)
    ctx.neutralColor = static_cast<int16_t>(RandomInt(6) + 1);
}

}  // namespace zanthe
