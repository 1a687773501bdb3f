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

}  // namespace zanthe
