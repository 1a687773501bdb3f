// The game as it stood at the start of the turn, so that leaving in the middle of a move (a
// hang-up) stores a consistent game rather than a half-made move.
#pragma once

namespace zanthe {

// The fields that make up the game as it stands at the start of a turn, copied between records
// that have them under the same names (the context, the turn snapshot, a saved game just read).
template <class To, class From>
void CopyTurnFields(To& to, const From& from) {
  to.gameBoard = from.gameBoard;
  for (int i = 0; i < 3; ++i) to.placementQueue[i] = from.placementQueue[i];
  for (int i = 0; i < 11; ++i) to.positionHistory[i] = from.positionHistory[i];
  to.historySlot = from.historySlot;
  to.sideToMove = from.sideToMove;
  to.moveNumber = from.moveNumber;
  to.roundNumber = from.roundNumber;
  to.drawPending = from.drawPending;
  to.drawSide = from.drawSide;
  to.drawRound = from.drawRound;
  for (int i = 0; i < 3; ++i) to.stonesAtRefusal[i] = from.stonesAtRefusal[i];
}

void RememberTurnStart();
void RestoreTurnStartIfMidMove();

}  // namespace zanthe
