// What the computer shows and reads while it thinks: the evaluation counter, the best-move
// lines, the key poll of the search, the diagnostic line and the wait for a key.
#include "interface/thinking_display.h"

#include <cstdlib>

#include "game/game_context.h"
#include "interface/board_display.h"
#include "interface/board_geometry.h"
#include "interface/colours.h"
#include "interface/message_line.h"
#include "interface/search_keys.h"
#include "interface/sounds.h"
#include "interface/text_forms.h"
#include "platform/platform.h"
#include "rules/board.h"

namespace zanthe {

namespace {

constexpr int kCountDigits = 9;     // the counter's field, right-aligned
constexpr int kBestLines = 9;       // the best line of plies 1..9
constexpr int kBestLineWidth = 10;  // each line below the first

// The counter is written when the screen is next used, so counting a leaf costs no screen
// write. The write leaves the cursor and colour as it found them: whatever triggered it goes on
// where it was.
void WriteEvalCount() {
  ctx.search.countPending = false;
  const int row = CursorRow();
  const int col = CursorCol();
  const int foreground = CurrentForeground();
  const int background = CurrentBackground();

  // "EVALS:" and at least nine digits, right-aligned; a longer count takes more columns.
  char digits[kNumberTextSize];
  int length = 0;
  uint64_t n = ctx.search.evalCount;
  do {
    digits[length++] = static_cast<char>('0' + n % kDecimalBase);
    n /= kDecimalBase;
  } while (n != 0);
  Text<32> text("EVALS:");
  text.AddRepeated(' ', kCountDigits - length);
  while (length > 0) text.AddChar(static_cast<uint8_t>(digits[--length]));

  SetColour(ctx.settings.palette->white, ctx.settings.bgColour);
  MoveCursor(MessageLinePosition(ctx.sideToMove).row, 1);
  Write(text);
  SetColour(foreground, background);
  MoveCursor(row, col);
}

LinePosition BestLinePosition(int i, int side) {
  const LinePosition line = MessageLinePosition(side);
  if (i == 1) return line;
  // The other lines stand left of the board, going away from it.
  constexpr int kAboveBack = 28;
  constexpr int kBelowBack = 17;
  if (line.row < SquareTop(1)) return {line.row + i - 1, line.col - kAboveBack};
  return {line.row - i + 1, line.col - kBelowBack};
}

}  // namespace

void ShowEvalCount() {
  if (ctx.search.countPending) return;
  ctx.search.countPending = true;
  SetDeferredWrite(WriteEvalCount);
  MarkDeferredWrite();
}

void ClearBestLines() {
  const int side = ctx.sideToMove;
  for (int i = 1; i <= kBestLines; ++i) {
    const LinePosition at = BestLinePosition(i, side);
    MoveCursor(at.row, at.col);
    Normal();
    if (i == 1) {
      WriteBlanks(kScreenCols - CursorCol() + 1);
    } else {
      WriteBlanks(kBestLineWidth);
    }
  }
}

void ShowBestLine(int i) {
  const int side = ctx.sideToMove;
  const LinePosition at = BestLinePosition(i, side);
  const Move& m = ctx.search.principalMoves[i];
  MoveCursor(at.row, at.col);
  SetSideColour(side, SideColourMode::kBright);
  if (i == 1) WriteFormatted("BEST MOVE (#): ", {static_cast<double>(ctx.search.maxDepth - 1)});
  Text<kScreenCols / 2> text;
  text.Add(NumberText(DisplayRow(m.row))).Add(",").Add(NumberText(m.col));
  if (i == 1) {
    // The expected gain over the static figures of the game position.
    const int gain = ctx.lines.score[Opponent(side)] + RootBest() - ctx.lines.score[side];
    text.Add(" (");
    if (gain < 0) text.Add("-");
    text.Add(NumberText(std::abs(gain))).Add(")");
  }
  Write(text);
  Normal();
  if (CursorRow() == BestLinePosition(1, side).row) {
    WriteBlanks(kScreenCols - CursorCol() + 1);
  } else if (text.size() < kBestLineWidth) {
    WriteBlanks(kBestLineWidth - text.size());
  }
}

void AnswerSearchKey(const KeyPress& key) {
  SearchState& st = ctx.search;
  if (key.Is(static_cast<char>(kEsc))) {
    st.abortReason = StopReason::kStopped;
    if (st.committed.IsPlacement()) {
      const int asked = Opponent(ctx.sideToMove);
      ShowMessage(asked, "ACCEPT CURRENT BEST MOVE (Y/N)? ", SideColourMode::kBright);
      Beep(kQuestionTone, 1);
      WaitForSound();
      if (AskYesNo(ctx.sideToMove) == 'Y') st.abortReason = StopReason::kBestAccepted;
      ShowMessage(asked, "", SideColourMode::kBright);
    }
    Beep(kStopTone, kHalfTick);
    WaitForSound();
    st.abortSearch = true;
  } else if (key.Is('!')) {
    if (AskAbortGame() == 'Y') {
      if (ctx.settings.soundOn) PlayMusic("MBMLT255L64O3G#GF#FEDC");
      WaitForSound();
      st.abortReason = StopReason::kGameAbandoned;
      st.abortSearch = true;
    }
  }
}

void ShowDiagnosticLine() {
  Normal();
  MoveCursor(2, 1);
  WriteBlanks(kScreenCols);
  MoveCursor(2, 1);
}

void WaitForKey() {
  DiscardKeys();
  while (PollKey().Empty()) IdleWait();
}

}  // namespace zanthe
