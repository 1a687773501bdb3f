// Draw offers: when the computer offers one, and how an offer is answered by the computer or
// by the keyboard player asked.
#include "computer/computer_player.h"
#include "game/game_context.h"
#include "interface/board_panels.h"
#include "interface/colours.h"
#include "interface/message_line.h"
#include "rules/board.h"
#include "rules/lines.h"

namespace zanthe {

namespace {

// Offer when the search found a forced loss, or when the position keeps coming back.
constexpr int kOfferAtOrBelow = -30000;
// Accept unless the computer is this far ahead on the figures beside the board.
constexpr int kRefuseLead = 150;

}  // namespace

void ComputerDrawOffer(Board& board) {
  if (ctx.computerMayOfferDraws && !ctx.drawPending) {
    if (ctx.roundNumber > 1 && RootBest() <= kOfferAtOrBelow) ctx.drawOfferPending = true;
    if (ctx.roundNumber > 3 && IsRepetition(kHistorySlots, 3)) ctx.drawOfferPending = true;
  }
  if (ctx.drawOfferPending) {
    ResolveDrawOffer(board);
    ctx.drawOfferPending = false;
  }
}

void ResolveDrawOffer(Board& /*board*/) {
  const int offerer = ctx.sideToMove;
  const int asked = Opponent(offerer);
  ShowMessage(offerer, "ACCEPT A DRAW (Y/N)? ", SideColourMode::kBright);
  if (IsComputer(asked)) {
    bool accept = ctx.lineScore[asked] - ctx.lineScore[offerer] < kRefuseLead;
    if (IsRepetition(kHistorySlots, 1)) accept = true;
    if (accept) {
      ctx.gameOver = true;
      ctx.winner = 0;
    }
    WaitSeconds(ctx.moveDelay);
    ShowMessage(asked, accept ? "I ACCEPT" : "I REFUSE", SideColourMode::kBright);
    WaitSeconds(ctx.moveDelay);
    ClearMessageLine(asked);
  } else {
    if (AskYesNo(ctx.sideToMove) == 'Y') {
      ctx.gameOver = true;
      ctx.winner = 0;
    }
    WaitSeconds(ctx.moveDelay);
    ClearMessageLine(offerer);
  }
  if (!ctx.gameOver) {
    RefuseDraw(asked);
    ShowDrawCountdown();
  }
}

}  // namespace zanthe
