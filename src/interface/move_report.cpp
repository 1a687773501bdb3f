// Playing the chosen move in the real game: the report on the mover's message line, the move
// itself, the click, the redraw and the position history.
#include "interface/move_report.h"

#include <cstdint>
#include <cstdlib>

#include "game/game_context.h"
#include "interface/board_display.h"
#include "interface/board_geometry.h"
#include "interface/colours.h"
#include "interface/message_line.h"
#include "interface/screen_lines.h"
#include "interface/sounds.h"
#include "interface/text_forms.h"
#include "platform/platform.h"
#include "rules/board.h"
#include "rules/lines.h"
#include "rules/making_moves.h"

namespace zanthe {

namespace {

// The click of a placed piece: one of ten pitches.
constexpr int kPlaceBase = 155;
constexpr int kPlaceStep = 4;
constexpr int kPlaceSteps = 10;

}  // namespace

void PlayMove(Board& board, const Move& move, PlayerType who) {
  const int s = ctx.sideToMove;
  const int r = move.row;
  const int c = move.col;
  Text<kScreenCols / 2> report;
  report.Add(NumberText(DisplayRow(r))).AddChar(',').Add(NumberText(c));
  SetSideColour(s, SideColourMode::kBright);
  LinePosition p = MessageLinePosition(s);
  MoveCursor(p.row, p.col);
  Write(report);
  if (who == kCmp) {
    // Wider than 16 bits: a found win plus a positive line-score difference exceeds 32767.
    int32_t v =
        static_cast<int32_t>(ctx.lines.score[Opponent(s)]) - ctx.lines.score[s] + move.score;
    Text<kNumberTextSize> score;
    score.Add(" (");
    if (v < 0) score.AddChar('-');
    score.Add(NumberText(std::abs(v))).AddChar(')');
    Write(score);
  }
  if (CursorRow() == p.row) {
    SetColour(ctx.settings.palette->white, ctx.settings.bgColour);
    WriteBlanks(ColumnsFrom(CursorCol()));
  }
  ctx.match.moveInProgress = true;
  MakeMove(board, s, move);
  if (IsComputer(s)) WaitSeconds(ctx.settings.moveDelay);
  WaitForSound();
  if (ctx.settings.soundOn) {
    // The pitch is drawn only while the sound is on.
    Beep(kPlaceStep * RandomInt(kPlaceSteps) + kPlaceBase, kHalfTick);
  }
  DrawBoard(board);
  RecordPosition(board);
  WaitForSound();
}

}  // namespace zanthe
