// Lines, wins and draws at the level of the game: the turn-start mobility and line scores, the
// position history and the draw countdown.
#pragma once

#include "rules/board.h"

namespace zanthe {

// The mobility and line score of both sides at the start of `mover`'s turn (ctx.lines.mobility,
// ctx.lines.score); leaves the game loaded into the plies.
void UpdateLineScores(const Board& board, int mover);
void RecordPosition(const Board& board);
// Whether the side has a complete line of lineLength pieces on the n x n board grid: the win
// the turn start finds.
bool HoldsLine(const Board& board, int side, int n, int lineLength);
// The rounds a refused draw offer leaves before the countdown can end the game.
inline constexpr int kDrawCountdownRounds = 10;

// Whether the latest recorded position occurs at least k times among the n - 1 recorded before it
// (n 2..10).
bool IsRepetition(int n, int k);
// The refusal bookkeeping of a refused draw offer: refuser is the side that said no. The
// countdown panel is the caller's to show.
void RefuseDraw(int refuser);
// After a move: whether a pending countdown ends the game as a draw now (a repeated position,
// or the refusing side has moved in its deadline round or later).
bool CountdownDrawsNow();

}  // namespace zanthe
