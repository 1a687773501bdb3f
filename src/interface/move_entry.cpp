// The move dialogue of a keyboard side: a row digit and a column digit, or a click on a square,
// on the mover's message line; Esc or "0" cancel, "D" offers a draw, "R"/"F" resign, "!" aborts.
#include "interface/move_entry.h"

#include "game/game_context.h"
#include "interface/board_display.h"
#include "interface/board_geometry.h"
#include "interface/colours.h"
#include "interface/draw_offers.h"
#include "interface/message_line.h"
#include "interface/mouse.h"
#include "interface/move_report.h"
#include "interface/screen_lines.h"
#include "interface/sounds.h"
#include "interface/text_forms.h"
#include "platform/platform.h"
#include "rules/board.h"
#include "rules/making_moves.h"

namespace zanthe {

namespace {

// The click of an entered move: one of four pitches.
constexpr int kClickBase = 49;
constexpr int kClickStep = 8;
constexpr int kClickSteps = 4;
// How long an entered square stays on the line before the move is made.
constexpr double kClickEchoSeconds = 0.25;
constexpr double kTypedEchoSeconds = 0.5;

enum class ReadResult { kSquare, kCancel, kLeave };

struct Prompt {
  LinePosition at;
  int inputStartCol = 0;
  int echoCol = 0;
};

void ShowPrompt(Prompt& prompt) {
  ClearMessageLine(ctx.sideToMove);
  prompt.at = MessageLinePosition(ctx.sideToMove);
  MoveCursor(prompt.at.row, prompt.at.col);
  SetSideColour(ctx.sideToMove, SideColourMode::kBright);
  Write("YOUR MOVE? ");
  prompt.inputStartCol = prompt.echoCol = CursorCol();
  SetColour(ctx.settings.palette->white, ctx.settings.bgColour);
  WriteBlanks(ColumnsFrom(prompt.inputStartCol));
  // The cursor waits where the first digit will show, not on the next row.
  MoveCursor(prompt.at.row, prompt.inputStartCol);
  Beep(kPromptTone, kHalfTick);
  WaitForSound();
  DiscardKeys();
}

// Reads one square (as displayed: row 1 at the top) or a command.
ReadResult ReadSquare(Board& board, Prompt& prompt, int& row, int& col) {
  Text<2> entered;
  for (;;) {
    if (IsComputer(ctx.sideToMove) || ctx.match.quitRequested) {
      MouseHide();
      return ReadResult::kLeave;
    }
    MouseShow();
    MouseRead();
    if (ctx.ui.mouse.buttons != 0) {
      MouseWaitRelease();
      SquarePick pick = SquareAtMouse();
      if (pick.row > 0 && pick.col > 0) {
        Bright();
        MoveCursor(prompt.at.row, prompt.inputStartCol);
        WriteChar(static_cast<uint8_t>(DigitChar(pick.row)));
        WriteChar(',');
        WriteChar(static_cast<uint8_t>(DigitChar(pick.col)));
        WaitSeconds(kClickEchoSeconds);
        row = pick.row;
        col = pick.col;
        MouseHide();
        return ReadResult::kSquare;
      }
    }
    KeyPress press = PollKey();
    Text<2> key = KeyText(press);
    if (IsLowerLetter(key)) key = ToUpperLetter(key);
    if (key == "\x1b" || key == "0") {
      MouseHide();
      return ReadResult::kCancel;
    }
    if (key == "D" && !ctx.ui.drawOfferPending && !ctx.drawPending) {
      OfferDraw();
      if (ctx.ui.drawOfferPending) {
        ResolveDrawOffer(board);
        ctx.ui.drawOfferPending = false;
      }
      MouseHide();
      return ReadResult::kCancel;
    }
    if (key == "R" || key == "F") {
      AskResign();
      MouseHide();
      return ReadResult::kCancel;
    }
    if (key == "!") {
      if (AskAbortGame() == 'Y') {
        if (ctx.settings.soundOn) PlayMusic("MBMLT255L64O3G#GF#FEDC");
        WaitForSound();
        ctx.match.gameOver = true;
        ctx.match.winner = 0;
        MouseHide();
        return ReadResult::kLeave;
      }
      continue;
    }
    if (!key.empty()) {
      int highest = entered.empty() ? ctx.boardRows : ctx.boardCols;
      if (key.size() == 1 && LabelInRange(key, 1, highest)) {
        entered.Add(key);
        Bright();
        MoveCursor(prompt.at.row, prompt.echoCol);
        if (entered.size() == 2) WriteChar(',');
        Write(key);
        prompt.echoCol = CursorCol();
        if (entered.size() == 2) {
          WaitSeconds(kTypedEchoSeconds);
          row = entered[0] - '0';
          col = entered[1] - '0';
          MouseHide();
          return ReadResult::kSquare;
        }
      }
    } else {
      IdleWait();
    }
  }
}

}  // namespace

void EnterMove(Board& board, bool& moveDone) {
  moveDone = false;
  for (;;) {
    Prompt prompt;
    ShowPrompt(prompt);
    int row = 0, col = 0;
    ReadResult result = ReadSquare(board, prompt, row, col);
    if (result == ReadResult::kLeave) return;
    if (ctx.match.gameOver) {
      moveDone = true;
      return;
    }
    if (result == ReadResult::kCancel) continue;
    // The row as typed counts from the top of the screen.
    const Move move = Placement(DisplayRow(row), col);
    if (!CanPlace(board, move.row, move.col)) continue;  // the fresh prompt says so
    MouseHide();
    Beep(kClickStep * RandomInt(kClickSteps) + kClickBase, kHalfTick);
    WaitForSound();
    PlayMove(board, move, kKbd);
    moveDone = true;
    return;
  }
}

}  // namespace zanthe
