/*
 * Keeps one copy of the TurnState part of ctx; restoring clears moveInProgress, so a repeated
 * restore changes nothing.
 */
#include "match/turn_snapshot.h"

#include "game/game_context.h"

namespace zanthe {

void RememberTurnStart() {
  ctx.turnStart = static_cast<const TurnState&>(ctx);
  ctx.moveInProgress = false;
}

void RestoreTurnStartIfMidMove() {
  if (!ctx.moveInProgress) return;
  static_cast<TurnState&>(ctx) = ctx.turnStart;
  ctx.moveInProgress = false;
}

}  // namespace zanthe
