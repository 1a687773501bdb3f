// When the computer offers a draw and when it takes one.
#include "computer/computer_player.h"
#include "game/game_context.h"
#include "rules/lines.h"

namespace zanthe {

namespace {

// Offer when the search found a forced loss, or when the position keeps coming back.
constexpr int kOfferAtOrBelow = -30000;
// Accept unless the computer is this far ahead on the figures beside the board.
constexpr int kRefuseLead = 150;

}  // namespace

bool ComputerWantsDraw() {
  if (!ctx.settings.computerMayOfferDraws || ctx.drawPending) return false;
  return (ctx.roundNumber > 1 && RootBest() <= kOfferAtOrBelow) ||
         (ctx.roundNumber > 3 && IsRepetition(kHistorySlots, 3));
}

bool ComputerTakesDraw(int asked, int offerer) {
  return ctx.lines.score[asked] - ctx.lines.score[offerer] < kRefuseLead ||
         IsRepetition(kHistorySlots, 1);
}

}  // namespace zanthe
