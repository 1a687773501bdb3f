#include "match/turn_snapshot.h"

#include "match/game_context.h"

namespace zanthe {

namespace {

// The fields that make up the game as it stands, copied between the context and the snapshot.
template <class To, class From>
void CopyGameFields(To& to, const From& from) {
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

}  // namespace

void RememberTurnStart() {
  CopyGameFields(ctx.turnStart, ctx);
  ctx.moveInProgress = false;
}

void RestoreTurnStartIfMidMove() {
  if (!ctx.moveInProgress) return;
  CopyGameFields(ctx, ctx.turnStart);
  ctx.moveInProgress = false;
}

}  // namespace zanthe
