// The function keys and cursor keys as events, and the status lines on rows 23 to 25.
#include "match/status_lines.h"

#include "game/game_context.h"
#include "interface/board_display.h"
#include "interface/colours.h"
#include "interface/help_viewer.h"
#include "interface/message_line.h"
#include "interface/mouse.h"
#include "interface/screen_lines.h"
#include "match/clocks.h"
#include "match/quit_dialog.h"
#include "platform/platform.h"
#include "rules/board.h"

namespace zanthe {

namespace {

// Where each field stands on the status lines.
constexpr int kSoundKeyCol = 9;
constexpr int kPlayerKeysCol = 18;
constexpr int kHelpKeyCol = 36;
constexpr int kLevelCol = 46;
constexpr int kWhiteColourKeyCol = 45;
constexpr int kBlackColourKeyCol = 50;
constexpr int kPlayersCol = 55;
constexpr int kMoveDelayCol = 77;
// The neutral colour is drawn from 2..7 until no side has it.
constexpr int kNeutralChoices = kLastSideColour - kFirstSideColour + 1;

void SoundKeyHandler() {
  SaveCursor(ctx.snapshot);
  ctx.soundOn = !ctx.soundOn;
  ShowSoundKey();
  RestoreCursor(ctx.snapshot);
}

// F3 and F4 put the cursor and the colour back like the other keys, so that the cursor waits
// where typing goes rather than at the end of the players' field.
void PlayerKeyHandler(int side) {
  SaveCursor(ctx.snapshot);
  ctx.playerType[side] = OtherPlayerType(ctx.playerType[side]);
  ShowPlayers();
  RestoreCursor(ctx.snapshot);
}

void WhitePlayerHandler() {
  PlayerKeyHandler(kWhite);
}

void BlackPlayerHandler() {
  PlayerKeyHandler(kBlack);
}

void HelpKeyHandler() {
  KeyEvents(TrapKey::kF5, false);
  KeyEvents(TrapKey::kF1, false);
  bool pointerWasShown = ctx.mouseCursorShown;
  if (pointerWasShown) MouseHide();
  SaveCursor(ctx.helpHandlerCursor);
  ShowHelp(ctx.helpSettingsReady);
  RestoreCursor(ctx.helpHandlerCursor);
  if (pointerWasShown) MouseShow();
  KeyEvents(TrapKey::kF1, true);
  KeyEvents(TrapKey::kF5, true);
}

// F6 and F9: the side's colour, with the colour and player keys off meanwhile.
void ColourKeyHandler(TrapKey ownKey, TrapKey otherKey, void (*cycle)()) {
  if (!ctx.colourDisplay) return;
  const TrapKey keys[4] = {ownKey, otherKey, TrapKey::kF3, TrapKey::kF4};
  for (TrapKey k : keys) KeyEvents(k, false);
  SaveCursor(ctx.snapshot);
  cycle();
  ShowMatchLine();
  ShowPlayers();
  RestoreCursor(ctx.snapshot);
  for (int i = 3; i >= 0; --i) KeyEvents(keys[i], true);
}

void WhiteColourHandler() {
  ColourKeyHandler(TrapKey::kF6, TrapKey::kF9, CycleWhiteColour);
}
void BlackColourHandler() {
  ColourKeyHandler(TrapKey::kF9, TrapKey::kF6, CycleBlackColour);
}

void LevelDownHandler() {
  SaveCursor(ctx.snapshot);
  ctx.level = static_cast<int16_t>(ctx.level - 1);
  ShowLevel();
  RestoreCursor(ctx.snapshot);
}

void LevelUpHandler() {
  SaveCursor(ctx.snapshot);
  ctx.level = static_cast<int16_t>(ctx.level + 1);
  ShowLevel();
  RestoreCursor(ctx.snapshot);
}

void BorderHandler() {
  if (!ctx.colourDisplay) {
    ctx.borderColour = 0;
    return;
  }
  ctx.borderColour = static_cast<int16_t>(ctx.borderColour + 1);
  if (ctx.borderColour < 0 || ctx.borderColour > text_colour::kGrey) ctx.borderColour = 0;
  SetColour(ctx.palette->white, ctx.bgColour, ctx.borderColour);
}

void ChangeMoveDelay(float step) {
  SaveCursor(ctx.snapshot);
  ctx.moveDelay += step;
  if (ctx.moveDelay < kMinMoveDelay) ctx.moveDelay = kMinMoveDelay;
  if (ctx.moveDelay > kMaxMoveDelay) ctx.moveDelay = kMaxMoveDelay;
  ShowMoveDelay();
  RestoreCursor(ctx.snapshot);
}

void DelayUpHandler() {
  ChangeMoveDelay(kMoveDelayStep);
}
void DelayDownHandler() {
  ChangeMoveDelay(-kMoveDelayStep);
}
void ConsumeKeyHandler() {}

void ShowColourKey(int col, std::string_view label, uint8_t glyph, int colour) {
  SetColour(ctx.palette->white, ctx.bgColour);
  MoveCursor(kMatchLine, col);
  Write(label);
  SetColour(colour, colour == ctx.bgColour ? ctx.palette->black : ctx.bgColour);
  WriteChar(glyph);
  Normal();
}

void SetMonochromeSideColours() {
  ctx.whiteColour = ctx.palette->cyan;
  ctx.blackColour = ctx.palette->red;
  ctx.neutralColour = ctx.palette->green;
}

}  // namespace

void InstallEventHandlers() {
  OnKey(TrapKey::kF1, QuitKeyHandler);
  OnKey(TrapKey::kF2, SoundKeyHandler);
  OnKey(TrapKey::kF3, WhitePlayerHandler);
  OnKey(TrapKey::kF4, BlackPlayerHandler);
  OnKey(TrapKey::kF5, HelpKeyHandler);
  OnKey(TrapKey::kF6, WhiteColourHandler);
  OnKey(TrapKey::kF7, LevelDownHandler);
  OnKey(TrapKey::kF8, LevelUpHandler);
  OnKey(TrapKey::kF9, BlackColourHandler);
  OnKey(TrapKey::kF10, BorderHandler);
  OnKey(TrapKey::kUp, DelayUpHandler);
  OnKey(TrapKey::kLeft, ConsumeKeyHandler);
  OnKey(TrapKey::kRight, ConsumeKeyHandler);
  OnKey(TrapKey::kDown, DelayDownHandler);
  OnTimer(1.0, ClockTick);
}

void DrawGameScreen() {
  MouseHide();
  SetColour(ctx.palette->white, ctx.bgColour, ctx.borderColour);
  ClearScreen();
  MoveCursor(kKeysLine, 1);
  Write("F1=QUIT ");
  ShowSoundKey();
  Normal();
  MoveCursor(kKeysLine, kPlayerKeysCol);
  Write("F3/F4=WHITE/BLACK");
  ShowPlayers();
  Normal();
  MoveCursor(kKeysLine, kHelpKeyCol);
  Write("  F5=HELP  ");
  ShowMoveDelay();
  ShowLevel();
  ShowWhiteColourKey();
  ShowBlackColourKey();
  ShowMatchLine();
}

void ShowSoundKey() {
  Normal();
  MoveCursor(kKeysLine, kSoundKeyCol);
  Write(ctx.soundOn ? "F2=MUTE " : "F2=SOUND");
}

void ShowPlayers() {
  MoveCursor(kMatchLine, kPlayersCol);
  SetColour(ctx.whiteColour, ctx.bgColour);
  Write("F3:WHITE=");
  Write(kPlayerTypeLabels[ctx.playerType[kWhite] == kCmp ? kCmp : kKbd]);
  SetColour(ctx.blackColour, ctx.bgColour);
  Write(" F4:BLACK=");
  Write(kPlayerTypeLabels[ctx.playerType[kBlack] == kCmp ? kCmp : kKbd]);
  Normal();
}

void ShowMoveDelay() {
  Normal();
  MoveCursor(kClockLine, kMoveDelayCol);
  WriteFormatted("#.#", {static_cast<double>(ctx.moveDelay)});
}

void ShowLevel() {
  if (ctx.level < 1) ctx.level = 1;
  if (ctx.level > ctx.maxLevel) ctx.level = ctx.maxLevel;
  Normal();
  MoveCursor(kKeysLine, kLevelCol);
  WriteFormatted("F7/F8=LEVEL (#)", {static_cast<double>(ctx.level)});
}

void ShowMatchLine() {
  MoveCursor(kMatchLine, 1);
  SetColour(ctx.palette->magenta, ctx.bgColour);
  Write("MATCHES: ");
  SetColour(ctx.neutralColour, ctx.bgColour);
  WriteFormatted("TIE:######", {static_cast<double>(ctx.matchTally[kNoSide])});
  SetColour(ctx.whiteColour, ctx.bgColour);
  WriteFormatted("  WHITE:####", {static_cast<double>(ctx.matchTally[kWhite])});
  SetColour(ctx.blackColour, ctx.bgColour);
  WriteFormatted("  BLACK:####", {static_cast<double>(ctx.matchTally[kBlack])});
  Normal();
}

void ShowWhiteColourKey() {
  if (!ctx.colourDisplay) {
    SetMonochromeSideColours();
    return;
  }
  ShowColourKey(kWhiteColourKeyCol, "F6=", kWhiteFace, ctx.whiteColour);
}

void ShowBlackColourKey() {
  if (!ctx.colourDisplay) {
    SetMonochromeSideColours();
    return;
  }
  ShowColourKey(kBlackColourKeyCol, "F9=", kBlackFace, ctx.blackColour);
}

namespace {

// Steps a side colour through 2..7, skipping the other side's colour.
void CycleSideColour(int16_t& colour, int16_t other) {
  do {
    colour = static_cast<int16_t>(colour + 1);
    if (colour < kFirstSideColour) colour = kLastSideColour;
    if (colour > kLastSideColour) colour = kFirstSideColour;
  } while (colour == other);
  SettleColours();
}

}  // namespace

void CycleWhiteColour() {
  CycleSideColour(ctx.whiteColour, ctx.blackColour);
  ShowWhiteColourKey();
}

void CycleBlackColour() {
  CycleSideColour(ctx.blackColour, ctx.whiteColour);
  ShowBlackColourKey();
}

void SettleColours() {
  if (ctx.lightSquareColour == ctx.whiteColour)
    ctx.lightSquareColour =
        ctx.lightSquareColour == ctx.palette->white ? ctx.palette->cyan : ctx.palette->white;
  while (ctx.neutralColour == ctx.whiteColour || ctx.neutralColour == ctx.blackColour)
    ctx.neutralColour = static_cast<int16_t>(RandomInt(kNeutralChoices) + 1);
}

}  // namespace zanthe
