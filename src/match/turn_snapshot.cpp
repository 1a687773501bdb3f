#include "match/turn_snapshot.h"

#include "match/game_context.h"

namespace zanthe {

void RememberTurnStart() {
  CopyTurnFields(ctx.turnStart, ctx);
  ctx.moveInProgress = false;
}

void RestoreTurnStartIfMidMove() {
  if (!ctx.moveInProgress) return;
  CopyTurnFields(ctx, ctx.turnStart);
  ctx.moveInProgress = false;
}

}  // namespace zanthe
