// The panels beside the board: the line scores and the draw countdown.
#pragma once

namespace zanthe {

// Each side's line score (ctx.lines.score), on the edge nearer its home row.
void ShowLineScores();
// The countdown after a refused draw offer, or blanks where it stood when none is pending.
void ShowDrawCountdown();

}  // namespace zanthe
