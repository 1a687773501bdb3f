// F1: "QUIT?" in a shaded box in the middle of the screen, with the screen under it restored.
#include "match/quit_dialog.h"

#include "game/game_context.h"
#include "interface/colours.h"
#include "interface/message_line.h"
#include "interface/mouse.h"
#include "interface/screen_lines.h"
#include "interface/sounds.h"
#include "interface/text_forms.h"
#include "match/main_loop.h"
#include "platform/platform.h"
#include "rules/board.h"

namespace zanthe {

namespace {

constexpr int kTop = 11, kBottom = 13, kLeft = 35, kRight = 45;
constexpr int kTextCol = kLeft + 2;
constexpr int kQuitMarkCol = 77;                        // "QUIT" at the end of the game line
// Both bounds are inclusive, hence the + 1: 3 rows by 11 columns. There is room for one box only,
// so each SaveBox needs its RestoreBox before the next SaveBox.
Cell savedBox[kBottom - kTop + 1][kRight - kLeft + 1];  // the screen under the box meanwhile

}  // namespace

void SaveBox() {
  SetColour(text_colour::kBrightWhite,
            ctx.settings.colourDisplay ? text_colour::kRed : text_colour::kBlack);
  for (int r = kTop; r <= kBottom; ++r) {
    // The whole row is read before any of it is shaded; otherwise the shading itself would be
    // saved.
    for (int c = kLeft; c <= kRight; ++c) savedBox[r - kTop][c - kLeft] = ReadCell(r, c);
    MoveCursor(r, kLeft);
    for (int c = kLeft; c <= kRight; ++c) WriteChar(kShadeChar);
  }
  MoveCursor(kTop + 1, kTextCol);
}

void RestoreBox() {
  for (int r = kTop; r <= kBottom; ++r) {
    MoveCursor(r, kLeft);
    for (int c = kLeft; c <= kRight; ++c) {
      const Cell& cell = savedBox[r - kTop][c - kLeft];
      SetColour(ForegroundOfAttribute(cell.attr), BackgroundOfAttribute(cell.attr));
      WriteChar(cell.ch);
    }
  }
}

void QuestionColour() {
  if (ctx.settings.colourDisplay)
    SetColour(kBrightBlinkingWhite, text_colour::kRed);
  else
    SetColour(text_colour::kBlack + kBlink, text_colour::kGrey);
}

void QuitDialog() {
  SaveBox();
  WaitForSound();
  Beep(kAlarmTone, 1);
  WaitForSound();
  QuestionColour();
  Write("QUIT?  ");
  // The answer goes here, in these colours, whatever a key handler did while the dialog waited.
  const int answerRow = CursorRow();
  // The seven characters start at column 37 and leave the cursor at 44, so the answer goes on the
  // last blank, column 43.
  const int answerCol = CursorCol() - 1;
  MoveCursor(answerRow, answerCol);
  // Keys typed before the question appeared must not answer it.
  DiscardKeys();
  KeyPress key;
  while ((key = PollKey()).Empty()) IdleWait();
  // A key whose length is not 1 becomes code 0, which counts as no.
  uint8_t code = key.length == 1 ? key.code : 0;
  if (code >= 'a' && code <= 'z') code = static_cast<uint8_t>(code - ('a' - 'A'));
  constexpr uint8_t kCtrlD = 4;
  if (code == kCtrlD) {  // Ctrl-D cycles the diagnostics and answers no
    // Steps 0, 1, 2 and back to 0.
    ctx.settings.traceMode =
        static_cast<int16_t>(ctx.settings.traceMode + 1 >= 3 ? 0 : ctx.settings.traceMode + 1);
    code = 'N';
  }
  QuestionColour();
  MoveCursor(answerRow, answerCol);
  if (code == 'Y' || code == 'Q' || code == kEsc) {
    Write("Y");
    SetColour(kBrightBlinkingWhite, ctx.settings.bgColour);
    // Column 77 lies outside the box, so RestoreBox leaves this mark standing.
    MoveCursor(kGameLine, kQuitMarkCol);
    Write("QUIT");
    ctx.match.quitRequested = true;
    // With the clocks stopped the program ends here and the box stays. With them running only the
    // flag is set, and the move loop or TakeTurn acts on it later.
    if (!ctx.match.clocksRunning) ProgramExit();
    RestoreBox();
    return;
  }
  Write("N");
  RestoreBox();
}

void QuitKeyHandler() {
  // With F1 off, a second press cannot start another dialog over savedBox and quitCursor.
  KeyEvents(TrapKey::kF1, false);
  KeyEvents(TrapKey::kF5, false);
  bool pointerWasShown = ctx.ui.mouse.cursorShown;
  if (pointerWasShown) MouseHide();
  Beep(kQuestionTone, 1);
  SaveCursor(ctx.match.quitCursor);
  QuitDialog();
  RestoreCursor(ctx.match.quitCursor);
  if (pointerWasShown) MouseShow();
  KeyEvents(TrapKey::kF5, true);
  KeyEvents(TrapKey::kF1, true);
}

}  // namespace zanthe
