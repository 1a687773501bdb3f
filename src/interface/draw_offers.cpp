// Draw offers: the computer's offer and how an offer is answered, by the computer (its decision
// is computer/draw_decisions.cpp) or by the keyboard player asked.
#include "interface/draw_offers.h"

#include "computer/computer_player.h"
#include "game/game_context.h"
#include "interface/board_panels.h"
#include "interface/colours.h"
#include "interface/message_line.h"
#include "rules/board.h"
#include "rules/lines.h"

namespace zanthe {

void ComputerDrawOffer(Board& board) {
  if (ComputerWantsDraw()) ctx.ui.drawOfferPending = true;
  if (ctx.ui.drawOfferPending) {
    ResolveDrawOffer(board);
    ctx.ui.drawOfferPending = false;
  }
}

void ResolveDrawOffer(Board& /*board*/) {
  const int offerer = ctx.sideToMove;
  const int asked = Opponent(offerer);
  ShowMessage(offerer, "ACCEPT A DRAW (Y/N)? ", SideColourMode::kBright);
  if (IsComputer(asked)) {
    const bool accept = ComputerTakesDraw(asked, offerer);
    if (accept) {
      ctx.match.gameOver = true;
      ctx.match.winner = 0;
    }
    WaitSeconds(ctx.settings.moveDelay);
    ShowMessage(asked, accept ? "I ACCEPT" : "I REFUSE", SideColourMode::kBright);
    WaitSeconds(ctx.settings.moveDelay);
    ClearMessageLine(asked);
  } else {
    if (AskYesNo(ctx.sideToMove) == 'Y') {
      ctx.match.gameOver = true;
      ctx.match.winner = 0;
    }
    WaitSeconds(ctx.settings.moveDelay);
    ClearMessageLine(offerer);
  }
  if (!ctx.match.gameOver) {
    RefuseDraw(asked);
    ShowDrawCountdown();
  }
}

}  // namespace zanthe
