// Playing the chosen move in the real game: the report on the mover's message line, the
// placement under the oldest-piece rule, the click, the redraw and the position history.
#include "rules/making_moves.h"

#include <cstdint>
#include <cstdlib>

#include "interface/message_line.h"
#include "match/game_context.h"
#include "platform/platform.h"
#include "rules/board_display.h"
#include "rules/lines.h"
#include "rules/plies.h"

namespace zanthe {

void RecordPlacement(int side, int row, int col) {
  PlacementQueue& q = ctx.placementQueue[side];
  int n = q.e[0][0] + 1;
  if (n > ctx.stoneLimit) {
    for (int j = 2; j <= ctx.stoneLimit; ++j) {
      q.e[j - 1][1] = q.e[j][1];
      q.e[j - 1][2] = q.e[j][2];
    }
    n = ctx.stoneLimit;
  }
  if (n < 1 || n > kMaxStoneLimit) return;  // a limit outside 1..17 never reaches here
  q.e[0][0] = static_cast<int16_t>(n);
  q.e[n][1] = static_cast<int16_t>(row);
  q.e[n][2] = static_cast<int16_t>(col);
}

void PlayMove(Board& board, int who) {
  int s = ctx.sideToMove;
  int r = ctx.bestMove.row;
  int c = ctx.bestMove.col;
  Text<40> report;
  report.Add(NumberText(DisplayRow(r))).AddChar(',').Add(NumberText(DisplayCol(c)));
  SetSideColour(s, 1);
  LinePosition p = MessageLinePosition(s);
  MoveCursor(p.row, p.col);
  Write(report);
  if (who == kCmp) {
    // Wider than 16 bits: a found win plus a positive line-score difference exceeds 32767.
    int32_t v = static_cast<int32_t>(ctx.lineScore[3 - s]) - ctx.lineScore[s] + ctx.bestMove.score;
    Text<24> score;
    score.Add(" (");
    if (v < 0) score.AddChar('-');
    score.Add(NumberText(std::abs(v))).AddChar(')');
    Write(score);
  }
  if (CursorRow() == p.row) {
    SetColour(ctx.paletteWhite, ctx.bgColor);
    WriteBlanks(81 - CursorCol());
  }
  ctx.moveInProgress = true;
  LoadGameIntoPlies(board);
  PlaceStone(1, s, r, c);
  Board placed;
  PlyToBoard(1, placed);
  for (int row = 0; row <= ctx.boardRows; ++row)
    for (int col = 0; col <= ctx.boardCols; ++col) board.cell[row][col] = placed.cell[row][col];
  RecordPlacement(s, r, c);
  if (IsComputer(s)) WaitSeconds(ctx.moveDelay);
  WaitForSound();
  if (ctx.soundOn) {
    Tone(4 * RandomInt(10) + 155, 0.5);
    Tone(0, 0.1);
  }
  RedrawBoard(board);
  RecordPosition(board);
  WaitForSound();
}

}  // namespace zanthe
