/*
 * Saves the TurnState part of ctx whole and, only while moveInProgress is set, copies it back over
 * ctx.
 */
#include "match/turn_snapshot.h"

#include "game/game_context.h"

namespace zanthe {

void RememberTurnStart() {
  ctx.match.turnStart = static_cast<const TurnState&>(ctx);
  ctx.match.moveInProgress = false;
}

void RestoreTurnStartIfMidMove() {
  if (!ctx.match.moveInProgress) return;
  static_cast<TurnState&>(ctx) = ctx.match.turnStart;
  ctx.match.moveInProgress = false;
}

}  // namespace zanthe
