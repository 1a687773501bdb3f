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
// The sound label before this field fills columns 9 to 16, and this one fills 18 to 34, so a
// longer label needs the columns after it moved as well.
constexpr int kPlayerKeysCol = 18;
constexpr int kHelpKeyCol = 36;
constexpr int kLevelCol = 46;
// On the match line F6= and its face take columns 45 to 48, F9= and its face 50 to 53, and the
// players' field follows at 55.
constexpr int kWhiteColourKeyCol = 45;
constexpr int kBlackColourKeyCol = 50;
constexpr int kPlayersCol = 55;
constexpr int kMoveDelayCol = 77;
// The neutral colour is drawn from 2..7 until no side has it.
constexpr int kNeutralChoices = kLastSideColour - kFirstSideColour + 1;

void SoundKeyHandler() {
  SaveCursorSnapshot();
  ctx.settings.soundOn = !ctx.settings.soundOn;
  ShowSoundKey();
  RestoreCursorSnapshot();
}

// F3 and F4 put the cursor and the colour back like the other keys, so that the cursor waits
// where typing goes rather than at the end of the players' field.
void PlayerKeyHandler(int side) {
  SaveCursorSnapshot();
  ctx.settings.playerType[side] = OtherPlayerType(ctx.settings.playerType[side]);
  ShowPlayers();
  RestoreCursorSnapshot();
}

// Key handlers take no arguments, so thin wrappers like this one supply the side.
void WhitePlayerHandler() {
  PlayerKeyHandler(kWhite);
}

void BlackPlayerHandler() {
  PlayerKeyHandler(kBlack);
}

void HelpKeyHandler() {
  // F5 and F1 stay off while help is up, so that neither a second help screen nor the quit dialog
  // can open from inside it.
  KeyEvents(TrapKey::kF5, false);
  KeyEvents(TrapKey::kF1, false);
  bool pointerWasShown = ctx.ui.mouse.cursorShown;
  if (pointerWasShown) MouseHide();
  // Help keeps the cursor in its own record instead of the shared snapshot, which handlers such as
  // F2's overwrite and which are not switched off here.
  SaveCursor(ctx.match.helpCursor);
  ShowHelp(ctx.match.helpSettingsReady);
  RestoreCursor(ctx.match.helpCursor);
  if (pointerWasShown) MouseShow();
  KeyEvents(TrapKey::kF1, true);
  KeyEvents(TrapKey::kF5, true);
}

// F6 and F9: the side's colour, with the colour and player keys off meanwhile.
void ColourKeyHandler(TrapKey ownKey, TrapKey otherKey, void (*cycle)()) {
  // Without a colour display the side colours are fixed, so the key changes nothing.
  if (!ctx.settings.colourDisplay) return;
  const TrapKey keys[4] = {ownKey, otherKey, TrapKey::kF3, TrapKey::kF4};
  for (TrapKey k : keys) KeyEvents(k, false);
  SaveCursorSnapshot();
  cycle();
  // The cycle redraws just its own key label. The tallies and the players' field also use the side
  // colours, and the tie count uses the neutral colour, which may have changed too.
  ShowMatchLine();
  ShowPlayers();
  RestoreCursorSnapshot();
  // The keys come back on in reverse order, the handler's own key last.
  for (int i = 3; i >= 0; --i) KeyEvents(keys[i], true);
}

void WhiteColourHandler() {
  ColourKeyHandler(TrapKey::kF6, TrapKey::kF9, CycleWhiteColour);
}
void BlackColourHandler() {
  ColourKeyHandler(TrapKey::kF9, TrapKey::kF6, CycleBlackColour);
}

void LevelDownHandler() {
  SaveCursorSnapshot();
  // The level may leave its range here for a moment: from 1 it drops to 0, and ShowLevel puts it
  // back to 1 before drawing it.
  ctx.settings.level = static_cast<int16_t>(ctx.settings.level - 1);
  ShowLevel();
  RestoreCursorSnapshot();
}

void LevelUpHandler() {
  SaveCursorSnapshot();
  ctx.settings.level = static_cast<int16_t>(ctx.settings.level + 1);
  ShowLevel();
  RestoreCursorSnapshot();
}

void BorderHandler() {
  if (!ctx.settings.colourDisplay) {
    ctx.settings.borderColour = 0;
    return;
  }
  ctx.settings.borderColour = static_cast<int16_t>(ctx.settings.borderColour + 1);
  // The border runs from 0 to kGrey and then starts again at 0; the test below 0 also catches a
  // stored value that was out of range.
  if (ctx.settings.borderColour < 0 || ctx.settings.borderColour > text_colour::kGrey)
    ctx.settings.borderColour = 0;
  SetColour(ctx.settings.palette->white, ctx.settings.bgColour, ctx.settings.borderColour);
}

// The step carries its sign, so both cursor keys share this path, and a step past either limit
// stops at that limit.
void ChangeMoveDelay(float step) {
  SaveCursorSnapshot();
  ctx.settings.moveDelay += step;
  if (ctx.settings.moveDelay < kMinMoveDelay) ctx.settings.moveDelay = kMinMoveDelay;
  if (ctx.settings.moveDelay > kMaxMoveDelay) ctx.settings.moveDelay = kMaxMoveDelay;
  ShowMoveDelay();
  RestoreCursorSnapshot();
}

void DelayUpHandler() {
  ChangeMoveDelay(kMoveDelayStep);
}
void DelayDownHandler() {
  ChangeMoveDelay(-kMoveDelayStep);
}
void ConsumeKeyHandler() {}

void ShowColourKey(int col, std::string_view label, uint8_t glyph, int colour) {
  SetColour(ctx.settings.palette->white, ctx.settings.bgColour);
  MoveCursor(kMatchLine, col);
  Write(label);
  // A face in the background's own colour would vanish, so it is drawn on black instead.
  SetColour(colour,
            colour == ctx.settings.bgColour ? ctx.settings.palette->black : ctx.settings.bgColour);
  WriteChar(glyph);
  Normal();
}

void SetMonochromeSideColours() {
  ctx.settings.whiteColour = ctx.settings.palette->cyan;
  ctx.settings.blackColour = ctx.settings.palette->red;
  ctx.settings.neutralColour = ctx.settings.palette->green;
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

// Leaves the mouse pointer hidden; a caller that wants it must show it again.
void DrawGameScreen() {
  MouseHide();
  SetColour(ctx.settings.palette->white, ctx.settings.bgColour, ctx.settings.borderColour);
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
  // This text ends in column 46, where the level field begins, so ShowLevel has to come later or
  // the trailing blank would wipe out its first letter.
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
  // The label names what the key will do next, not the present state. Both texts are eight
  // characters long, so each fully covers the other.
  Write(ctx.settings.soundOn ? "F2=MUTE " : "F2=SOUND");
}

void ShowPlayers() {
  MoveCursor(kMatchLine, kPlayersCol);
  SetColour(ctx.settings.whiteColour, ctx.settings.bgColour);
  Write("F3:WHITE=");
  // Any type other than kCmp is shown as the keyboard player, which also keeps the index within
  // the labels.
  Write(kPlayerTypeLabels[ctx.settings.playerType[kWhite] == kCmp ? kCmp : kKbd]);
  SetColour(ctx.settings.blackColour, ctx.settings.bgColour);
  Write(" F4:BLACK=");
  Write(kPlayerTypeLabels[ctx.settings.playerType[kBlack] == kCmp ? kCmp : kKbd]);
  Normal();
}

void ShowMoveDelay() {
  Normal();
  MoveCursor(kClockLine, kMoveDelayCol);
  WriteFormatted("#.#", {static_cast<double>(ctx.settings.moveDelay)});
}

void ShowLevel() {
  // This corrects the setting itself, not just the display, and the level keys rely on it.
  if (ctx.settings.level < 1) ctx.settings.level = 1;
  if (ctx.settings.level > ctx.settings.maxLevel) ctx.settings.level = ctx.settings.maxLevel;
  Normal();
  MoveCursor(kKeysLine, kLevelCol);
  WriteFormatted("F7/F8=LEVEL (#)", {static_cast<double>(ctx.settings.level)});
}

void ShowMatchLine() {
  MoveCursor(kMatchLine, 1);
  SetColour(ctx.settings.palette->magenta, ctx.settings.bgColour);
  Write("MATCHES: ");
  SetColour(ctx.settings.neutralColour, ctx.settings.bgColour);
  WriteFormatted("TIE:######", {static_cast<double>(ctx.match.tally[kNoSide])});
  SetColour(ctx.settings.whiteColour, ctx.settings.bgColour);
  WriteFormatted("  WHITE:####", {static_cast<double>(ctx.match.tally[kWhite])});
  SetColour(ctx.settings.blackColour, ctx.settings.bgColour);
  WriteFormatted("  BLACK:####", {static_cast<double>(ctx.match.tally[kBlack])});
  Normal();
}

void ShowWhiteColourKey() {
  if (!ctx.settings.colourDisplay) {
    // Here the call draws nothing but still resets both side colours and the neutral colour, so it
    // must not be skipped as mere display.
    SetMonochromeSideColours();
    return;
  }
  ShowColourKey(kWhiteColourKeyCol, "F6=", kWhiteFace, ctx.settings.whiteColour);
}

void ShowBlackColourKey() {
  if (!ctx.settings.colourDisplay) {
    SetMonochromeSideColours();
    return;
  }
  ShowColourKey(kBlackColourKeyCol, "F9=", kBlackFace, ctx.settings.blackColour);
}

namespace {

// Steps a side colour through 2..7, skipping the other side's colour.
void CycleSideColour(int16_t& colour, int16_t other) {
  // The step repeats while it lands on the other side's colour: with the other side on 4, colour 3
  // goes to 5, and 7 wraps round to 2.
  do {
    colour = static_cast<int16_t>(colour + 1);
    if (colour < kFirstSideColour) colour = kLastSideColour;
    if (colour > kLastSideColour) colour = kFirstSideColour;
  } while (colour == other);
  SettleColours();
}

}  // namespace

void CycleWhiteColour() {
  // The cycle settles the dependent colours before the label is drawn.
  CycleSideColour(ctx.settings.whiteColour, ctx.settings.blackColour);
  ShowWhiteColourKey();
}

void CycleBlackColour() {
  CycleSideColour(ctx.settings.blackColour, ctx.settings.whiteColour);
  ShowBlackColourKey();
}

void SettleColours() {
  // The light squares give way when WHITE takes their colour, switching between white and cyan;
  // BLACK's colour is not compared.
  if (ctx.settings.lightSquareColour == ctx.settings.whiteColour)
    ctx.settings.lightSquareColour = ctx.settings.lightSquareColour == ctx.settings.palette->white
                                         ? ctx.settings.palette->cyan
                                         : ctx.settings.palette->white;
  // A neutral colour that clashes with neither side is kept. Otherwise it is drawn again until it
  // differs from both, so the result of a clash is random.
  while (ctx.settings.neutralColour == ctx.settings.whiteColour ||
         ctx.settings.neutralColour == ctx.settings.blackColour)
    ctx.settings.neutralColour = static_cast<int16_t>(RandomInt(kNeutralChoices) + 1);
}

}  // namespace zanthe
