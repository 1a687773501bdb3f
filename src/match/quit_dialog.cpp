// F1: "QUIT?" in a shaded box in the middle of the screen, with the screen under it restored.
#include "match/quit_dialog.h"

#include "interface/message_line.h"
#include "interface/mouse7.h"
#include "match/game_context.h"
#include "match/main_loop.h"
#include "platform/platform.h"
#include "rules/board.h"

namespace zanthe {

namespace {

constexpr int kTop = 11, kBottom = 13, kLeft = 35, kRight = 45;
Cell savedBox[3][11];  // the screen under the box while the dialog is open

void QuietTone(double frequency, double ticks) {
  if (ctx.soundOn) Tone(frequency, ticks);
}

}  // namespace

void SaveBox() {
  SetColour(15, ctx.colorDisplay ? 4 : 0);
  for (int r = kTop; r <= kBottom; ++r) {
    for (int c = kLeft; c <= kRight; ++c) savedBox[r - kTop][c - kLeft] = ReadCell(r, c);
    MoveCursor(r, kLeft);
    for (int c = kLeft; c <= kRight; ++c) WriteChar(177);
  }
  MoveCursor(12, 37);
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
  if (ctx.colorDisplay)
    SetColour(31, 4);
  else
    SetColour(16, 7);
}

void QuitDialog() {
  SaveBox();
  WaitForSound();
  QuietTone(2000, 1);
  QuietTone(0, 0.1);
  WaitForSound();
  QuestionColour();
  Write("QUIT?  ");
  // The answer goes here, in these colours, whatever a key handler did while the dialog waited.
  const int answerRow = CursorRow();
  const int answerCol = CursorCol() - 1;
  MoveCursor(answerRow, answerCol);
  DiscardKeys();
  KeyPress key;
  while ((key = PollKey()).Empty()) IdleWait();
  uint8_t code = key.length == 1 ? key.code : 0;
  if (code >= 'a' && code <= 'z') code = static_cast<uint8_t>(code - 32);
  if (code == 4) {  // Ctrl-D cycles the diagnostics and answers no
    ctx.traceMode = static_cast<int16_t>(ctx.traceMode + 1 >= 3 ? 0 : ctx.traceMode + 1);
    code = 'N';
  }
  QuestionColour();
  MoveCursor(answerRow, answerCol);
  if (code == 'Y' || code == 'Q' || code == kEsc) {
    Write("Y");
    SetColour(31, ctx.bgColor);
    MoveCursor(1, 77);
    Write("QUIT");
    ctx.quitRequested = true;
    if (!ctx.clocksRunning) ProgramExit();
    RestoreBox();
    return;
  }
  Write("N");
  RestoreBox();
}

void QuitKeyHandler() {
  KeyEvents(1, false);
  KeyEvents(5, false);
  bool pointerWasShown = ctx.mouseCursorShown;
  if (pointerWasShown) MouseHide();
  QuietTone(1900, 1);
  QuietTone(0, 0.1);
  SaveCursor(ctx.quitHandlerCursor);
  QuitDialog();
  RestoreCursor(ctx.quitHandlerCursor);
  if (pointerWasShown) MouseShow();
  KeyEvents(5, true);
  KeyEvents(1, true);
}

}  // namespace zanthe
