// Each side's message line and the questions asked on it, and the small screen and time services
// used around them.
#include "interface/message_line.h"

#include <cmath>

#include "game/game_context.h"
#include "interface/board_display.h"
#include "interface/board_geometry.h"
#include "interface/colours.h"
#include "interface/mouse.h"
#include "interface/screen_lines.h"
#include "interface/sounds.h"
#include "interface/text_forms.h"
#include "platform/platform.h"
#include "rules/board.h"

namespace zanthe {

namespace {}  // namespace

// The line touches the board at the side's home edge, just above the top square or just below the
// bottom one. With six rows and a top of 4 that gives rows 3 and 19 - 4 + 7 = 22.
LinePosition MessageLinePosition(int side) {
  int homeRow = side == kWhite ? 1 : ctx.boardRows;
  int d = DisplayRow(homeRow);
  int row = d == 1 ? SquareTop(1) - 1 : SquareTop(d) - SquareTop(1) + SquareTop(2);
  return LinePosition{row, SquareLeft(1)};
}

void ShowMessage(int side, std::string_view text, SideColourMode mode) {
  LinePosition p = MessageLinePosition(side);
  MoveCursor(p.row, p.col);
  SetSideColour(side, mode);
  Write(text);
  int e = CursorCol();
  // A text that ran past the end of the row leaves the cursor on another row, where the blanks
  // would wipe something else.
  if (CursorRow() == p.row) {
    SetColour(ctx.settings.palette->white, ctx.settings.bgColour);
    WriteBlanks(ColumnsFrom(e));
  }
  // AskYesNo takes this position for its echo and for locating clicks.
  MoveCursor(p.row, e);
}

void ClearMessageLine(int side) {
  LinePosition p = MessageLinePosition(side);
  Text<kScreenCols> blanks;
  blanks.AddRepeated(' ', ColumnsFrom(p.col));
  ShowMessage(side, blanks, SideColourMode::kPlain);
}

char AskYesNo(int echoSide) {
  int qr = CursorRow();
  int qc = CursorCol();
  // Keys typed before the question was up must not answer it.
  DiscardKeys();
  Text<2> answer;
  for (;;) {
    while (answer.empty()) {
      KeyPress key = PollKey();
      answer = KeyText(key);
      if (IsLowerLetter(answer)) answer = ToUpperLetter(answer);
      MouseShow();
      MouseRead();
      if (ctx.ui.mouse.buttons != 0) {
        // Waiting for the release keeps reading the pointer, so the click counts where the button
        // was let go. A hit on Y or N replaces a key read in the same pass.
        MouseWaitRelease();
        YesNoClick(answer, qr, qc);
      }
      if (answer.empty()) IdleWait();
    }
    MouseHide();
    MoveCursor(qr, qc);
    SetSideColour(echoSide, SideColourMode::kBright);
    if (answer == "Y") {
      // The whole word only where it fits on the line.
      Write(CursorCol() <= kScreenCols - 2 ? "YES" : "Y");
      return 'Y';
    }
    if (answer == "N") {
      // NO needs two columns, so 79 is the last start that fits it; YES needs three and stops at
      // 78.
      Write(CursorCol() <= kScreenCols - 1 ? "NO" : "N");
      return 'N';
    }
    answer.Clear();  // any other key is dropped
  }
}

// Only records the answer; ComputerDrawOffer later resolves the offer and clears the flag.
void OfferDraw() {
  ShowMessage(ctx.sideToMove, "OFFER A DRAW (Y/N)? ", SideColourMode::kBright);
  Beep(kQuestionTone, 1);
  WaitForSound();
  ctx.ui.drawOfferPending = AskYesNo(ctx.sideToMove) == 'Y';
}

void AskResign() {
  ShowMessage(ctx.sideToMove, "RESIGN (Y/N)? ", SideColourMode::kBright);
  QuietTone(kResignTone, 1);
  QuietTone(0, kHalfTick);
  Beep(kResignTone, kHalfTick);
  WaitForSound();
  if (AskYesNo(ctx.sideToMove) == 'Y') {
    ctx.match.gameOver = true;
    ctx.match.winner = Opponent(ctx.sideToMove);
  }
}

char AskAbortGame() {
  LinePosition p = MessageLinePosition(ctx.sideToMove);
  LineSave save;
  // Must come before ShowMessage overwrites the line. The line is put back after either answer,
  // and acting on a Y is left to the caller.
  SaveLine(p.row, p.col, save);
  ShowMessage(ctx.sideToMove, "ABORT GAME AND START ANOTHER (Y/N)? ", SideColourMode::kBright);
  Beep(kAbortTone, 1);
  WaitForSound();
  char answer = AskYesNo(ctx.sideToMove);
  RestoreLine(p.row, p.col, save);
  return answer;
}

void SaveLine(int row, int col, LineSave& save) {
  save.length = 0;
  // From column 29 this stores 52 cells; col must be at least 1 for the array to hold them.
  for (int x = col; x <= kScreenCols; ++x) save.cells[save.length++] = ReadCell(row, x);
}

void RestoreLine(int row, int col, const LineSave& save) {
  MoveCursor(row, col);
  for (int i = 0; i < save.length && col + i <= kScreenCols; ++i) {
    SetColour(ForegroundOfAttribute(save.cells[i].attr), BackgroundOfAttribute(save.cells[i].attr));
    WriteChar(save.cells[i].ch);
  }
}

void SaveCursor(SavedCursor& saved) {
  saved.row = CursorRow();
  saved.col = CursorCol();
  saved.attr = CurrentAttribute();
}

void RestoreCursor(const SavedCursor& saved) {
  MoveCursor(saved.row, saved.col);
  SetColour(ForegroundOfAttribute(saved.attr), BackgroundOfAttribute(saved.attr));
}

// There is one slot, so a second save before the restore overwrites the first.
void SaveCursorSnapshot() {
  SaveCursor(ctx.ui.snapshot);
}

void RestoreCursorSnapshot() {
  RestoreCursor(ctx.ui.snapshot);
}

void WaitSeconds(double seconds) {
  // The distance is taken either way, so a clock that jumps back by more than the wait ends it
  // instead of prolonging it.
  float start = Seconds();
  while (std::fabs(Seconds() - start) < seconds) IdleWaitUntil(start + seconds);
}

Text<16> FormatHms(double seconds) {
  constexpr double kMinute = 60;
  constexpr double kHour = 60 * kMinute;
  constexpr double kMostHours = 99;  // two digits; beyond them the hours start again at 0
  double h = std::floor(seconds / kHour);
  if (h > kMostHours) h = 0;
  // For 3725.9 seconds h is 1, rest 125, m 2 and s 5, written 01:02:05.
  double rest = std::floor(seconds - kHour * h);
  double m = std::floor(rest / kMinute);
  double s = std::floor(rest - kMinute * m);
  Text<16> t;
  auto part = [&t](double v) {
    if (v < kDecimalBase) t.AddChar('0');
    t.Add(NumberText(v));
  };
  part(h);
  t.AddChar(':');
  part(m);
  t.AddChar(':');
  part(s);
  return t;
}

}  // namespace zanthe
