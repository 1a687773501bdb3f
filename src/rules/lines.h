// Lines, wins and draws at the level of the game: the turn-start line scores, the position
// history and the draw countdown panel.
#pragma once

#include "rules/board.h"

namespace zanthe {

void UpdateLineScores(Board& board);
void RecordPosition(const Board& board);
bool IsRepetition(int n, int k);
void ShowDrawCountdown();
// The refusal bookkeeping of a refused draw offer: refuser is the side that said no.
void RefuseDraw(int refuser);
// After a move: whether a pending countdown ends the game as a draw now (a repeated position,
// or the refusing side has moved in its deadline round or later).
bool CountdownDrawsNow();

}  // namespace zanthe
