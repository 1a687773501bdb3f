// The set-up questions before each game (board size, pieces, draw offers, home row, level), each
// answered with one key or a click on a label of the prompt, and rows 1 and 2 of the game screen.
#include "match/setup_dialogs.h"

#include "game/game_context.h"
#include "interface/board_geometry.h"
#include "interface/colours.h"
#include "interface/message_line.h"
#include "interface/mouse.h"
#include "interface/screen_lines.h"
#include "interface/sounds.h"
#include "interface/text_forms.h"
#include "platform/platform.h"
#include "rules/board.h"

namespace zanthe {

namespace {

// How long an answer stays on its line; a clicked level, shorter.
constexpr double kAnswerSeconds = 0.5;
constexpr double kClickSeconds = 0.25;
// The game options at the end of the game line.
constexpr int kNoDrawCol = 53;
constexpr int kPiecesCol = 63;

void QuestionColour() {
  SetColour(ctx.settings.palette->cyan + ctx.settings.palette->bright, ctx.settings.bgColour);
}

// The index low..high whose label the text is, or -1.
int LabelIndex(std::string_view text, int low, int high) {
  for (int i = low; i <= high; ++i)
    if (text == CoordinateLabels[i]) return i;
  return -1;
}

// Reads keys and clicks on the prompt's labels until one of the labels low..high is given.
int ReadLabel(int r0, int c0, int low, int high) {
  DiscardKeys();
  for (;;) {
    Text<2> answer = KeyText(PollKey());
    MouseShow();
    MouseRead();
    if (ctx.ui.mouse.buttons != 0) {
      MouseWaitRelease();
      MouseHide();
      PickLabelAtMouse(answer, r0, c0, low, high);
    }
    int i = LabelIndex(answer, low, high);
    if (i >= 0) return i;
    IdleWait();
  }
}

void EchoAnswer(int r0, int c0, int index) {
  MoveCursor(r0, c0);
  SetColour(ctx.settings.palette->prompt, ctx.settings.bgColour);
  Write(CoordinateLabels[index]);
}

}  // namespace

int AskChoice(std::string_view prompt, int row, int low, int high) {
  MouseHide();
  MoveCursor(row, 1);
  WriteBlanks(kScreenCols);
  MoveCursor(row, 1);
  Write(prompt);
  int r0 = CursorRow();
  int c0 = CursorCol();
  int index = ReadLabel(r0, c0, low, high);
  MouseHide();
  EchoAnswer(r0, c0, index);
  WaitForSound();
  WaitSeconds(kAnswerSeconds);
  Normal();
  return index;
}

void AskBoardSize() {
  MouseHide();
  if (BothComputer()) {
    // Before the first game both are 0: the computer picks a size; later games keep theirs.
    bool noRows = ctx.boardRows < 1 || ctx.boardRows > kMaxN;
    bool noCols = ctx.boardCols < 1 || ctx.boardCols > kMaxN;
    if (noRows && noCols) ctx.boardRows = ctx.boardCols = static_cast<int16_t>(RandomInt(4) + 2);
  } else {
    Text<kScreenCols> prompt("NO. OF BOARD ROWS (");
    for (int n = 3; n <= kMaxN; ++n) {
      if (n > 3) prompt.AddChar(',');
      prompt.Add(NumberText(n));
    }
    prompt.Add(")? ");
    QuestionColour();
    int n = AskChoice(prompt, kBoardSizeLine, kMinN, kMaxN);
    ctx.boardRows = ctx.boardCols = static_cast<int16_t>(n);
  }
  ctx.lineLength = ctx.boardCols;
}

void AskPieceLimit() {
  int low = LowestPieceLimit(ctx.boardCols);
  int high = HighestPieceLimit(ctx.boardCols);
  if (high == low) {
    ctx.pieceLimit = static_cast<int16_t>(low);
  } else if (BothComputer()) {
    if (ctx.pieceLimit < low) ctx.pieceLimit = static_cast<int16_t>(low);
    if (ctx.pieceLimit > high) ctx.pieceLimit = static_cast<int16_t>(high);
  } else {
    Text<kScreenCols + kScreenCols / 2> prompt("NO. OF PIECES (");
    for (int i = low; i <= high; ++i) {
      if (i > low) prompt.AddChar(',');
      prompt.Add(CoordinateLabels[i]);
      if (i >= kDecimalBase) prompt.AddChar('=').Add(NumberText(i));
    }
    prompt.Add(")? ");
    QuestionColour();
    ctx.pieceLimit = static_cast<int16_t>(AskChoice(prompt, kPieceLimitLine, low, high));
  }
}

void AskDrawOffers() {
  if (ctx.drawPending) {
    ctx.settings.computerMayOfferDraws = false;
    return;
  }
  SetColour(ctx.settings.palette->green + ctx.settings.palette->bright, ctx.settings.bgColour);
  MoveCursor(kDrawOffersLine, 1);
  WriteBlanks(kScreenCols);
  MoveCursor(kDrawOffersLine, 1);
  Write("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ");
  // The echo is shown in WHITE's bright colour.
  char answer = AskYesNo(kWhite);
  ctx.settings.computerMayOfferDraws = answer == 'Y';
  ClearRow(kDrawOffersLine);
}

void AskHomeRow() {
  QuestionColour();
  MoveCursor(kHomeRowLine, 1);
  WriteBlanks(kScreenCols);
  MoveCursor(kHomeRowLine, 1);
  Write("WHITE HOME ROW AT TOP (1) OR BOTTOM (2) OF SCREEN? ");
  int r0 = CursorRow();
  int c0 = CursorCol();
  int index = ReadLabel(r0, c0, 1, 2);
  EchoAnswer(r0, c0, index);
  // Set only once answered, so that leaving during the question keeps the stored orientation.
  ctx.settings.boardFlipped = index == 2;
  MouseHide();
  WaitSeconds(kAnswerSeconds);
  ClearRow(kHomeRowLine);
}

void AskLevel() {
  for (;;) {
    SetColour(ctx.settings.palette->prompt, ctx.settings.bgColour);
    MoveCursor(kGameLine, 1);
    WriteBlanks(kScreenCols);
    Beep(kLevelTone, kHalfTick);
    MoveCursor(kGameLine, 1);
    Text<kScreenCols> prompt("DIFFICULTY LEVEL (");
    for (int i = 1; i <= ctx.settings.maxLevel; ++i) {
      if (i > 1) prompt.AddChar(',');
      prompt.Add(NumberText(i));
    }
    prompt.Add(")? ");
    Write(prompt);
    int r0 = CursorRow();
    int c0 = CursorCol();
    WaitForSound();
    DiscardKeys();
    Text<2> answer;
    while (answer.empty()) {
      answer = KeyText(PollKey());
      if (IsLowerLetter(answer)) answer = ToUpperLetter(answer);
      MouseShow();
      MouseRead();
      if (ctx.ui.mouse.buttons != 0) {
        MouseWaitRelease();
        PickLabelAtMouse(answer, r0, c0, 1, ctx.settings.maxLevel);
      }
      if (answer.empty()) IdleWait();
    }
    MouseHide();
    MoveCursor(r0, c0);
    // Any key that is not a level digit asks the whole question again.
    if (answer.size() != 1 || !LabelInRange(answer, 1, ctx.settings.maxLevel)) continue;
    SetColour(ctx.settings.palette->prompt, ctx.settings.bgColour);
    Write(answer);
    WaitSeconds(kClickSeconds);
    int level = answer[0] - '0';
    if (level < 1 || level > ctx.settings.maxLevel) continue;
    ctx.settings.level = static_cast<int16_t>(level);
    break;
  }
  ClearRow(kGameLine);
}

void ShowGameNameLine() {
  SetColour(ctx.settings.palette->white, ctx.settings.bgColour);
  MoveCursor(kNameLine, 1);
  WriteBlanks(kScreenCols);
  std::string_view title = "ZANTHE";
  MoveCursor(kNameLine, CentreColumn(title));
  SetColour(0, ctx.settings.bgColour);
  Write(title);
  SetColour(ctx.settings.palette->white, ctx.settings.bgColour);
}

void ShowGameOptions() {
  SetColour(ctx.settings.palette->brown, ctx.settings.bgColour);
  MoveCursor(kGameLine, kNoDrawCol);
  Write(ctx.settings.computerMayOfferDraws ? "  " : "NODRAW");
  SetColour(ctx.settings.palette->cyan, ctx.settings.bgColour);
  MoveCursor(kGameLine, kPiecesCol);
  Write("NO. PIECES: ");
  Write(NumberText(ctx.pieceLimit));
  Write(" ");
  SetColour(ctx.settings.palette->white, ctx.settings.bgColour);
}

}  // namespace zanthe
