#include "match/turn_snapshot.h"

#include "match/game_context.h"

namespace zanthe {

void RememberTurnStart() {
  TurnSnapshot& s = ctx.turnStart;
  s.gameBoard = ctx.gameBoard;
  for (int i = 0; i < 3; ++i) s.placementQueue[i] = ctx.placementQueue[i];
  for (int i = 0; i < 11; ++i) s.positionHistory[i] = ctx.positionHistory[i];
  s.historySlot = ctx.historySlot;
  s.sideToMove = ctx.sideToMove;
  s.moveNumber = ctx.moveNumber;
  s.roundNumber = ctx.roundNumber;
  s.drawPending = ctx.drawPending;
  s.drawSide = ctx.drawSide;
  s.drawRound = ctx.drawRound;
  for (int i = 0; i < 3; ++i) s.stonesAtRefusal[i] = ctx.stonesAtRefusal[i];
  ctx.moveInProgress = false;
}

void RestoreTurnStartIfMidMove() {
  if (!ctx.moveInProgress) return;
  const TurnSnapshot& s = ctx.turnStart;
  ctx.gameBoard = s.gameBoard;
  for (int i = 0; i < 3; ++i) ctx.placementQueue[i] = s.placementQueue[i];
  for (int i = 0; i < 11; ++i) ctx.positionHistory[i] = s.positionHistory[i];
  ctx.historySlot = s.historySlot;
  ctx.sideToMove = s.sideToMove;
  ctx.moveNumber = s.moveNumber;
  ctx.roundNumber = s.roundNumber;
  ctx.drawPending = s.drawPending;
  ctx.drawSide = s.drawSide;
  ctx.drawRound = s.drawRound;
  for (int i = 0; i < 3; ++i) ctx.stonesAtRefusal[i] = s.stonesAtRefusal[i];
  ctx.moveInProgress = false;
  // The first pass of the resumed game shows these numbers without counting the move again.
}

}  // namespace zanthe
