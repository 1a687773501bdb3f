// The game as it stood at the start of the turn, so that leaving in the middle of a move (a
// hang-up) stores a consistent game rather than a half-made move.
#pragma once

namespace zanthe {

void RememberTurnStart();
void RestoreTurnStartIfMidMove();

}  // namespace zanthe
