// Stand-in for the computer player until the engine lands: it plays the first empty square.
#include "computer/computer_player.h"
#include "interface/message_line.h"
#include "match/game_context.h"
#include "rules/lines.h"
#include "rules/making_moves.h"
#include "rules/plies.h"

namespace zanthe {

void ComputerMove(Board& board) {
  ctx.search.abortSearch = false;
  LoadGameIntoPlies(board);
  GenerateMoves(ctx.plies.plySide[1], 1);
  if (ctx.plies.moveLists[1].Count() < 1) return;
  ctx.bestMove = ctx.plies.moveLists[1].m[1];
  PlayMove(board, kCmp);
}

void ResolveDrawOffer(Board&) {
  int o = ctx.sideToMove;
  ShowMessage(o, "ACCEPT A DRAW (Y/N)? ", 1);
  if (AskYesNo() == 'Y') {
    ctx.gameOver = true;
    ctx.winner = 0;
  }
  WaitSeconds(ctx.moveDelay);
  ClearMessageLine(o);
  if (!ctx.gameOver) RefuseDraw(3 - o);
}

}  // namespace zanthe
