// The search of the game position, without the screen, and the move played when it chose none.
#include "computer/computer_player.h"
#include "computer/search_core.h"
#include "computer/search_hooks.h"
#include "game/game_context.h"
#include "platform/platform.h"
#include "rules/plies.h"

namespace zanthe {

void BeginSearch(const Board& board) {
  ctx.search.abortSearch = false;
  ctx.bestMove.kind = 0;
  ctx.search.searchStart = Seconds();
  LoadGameIntoPlies(board, ctx.sideToMove);
}

void SearchScreenless(const Board& board) {
  BeginSearch(board);
  RunSearch<ScreenlessHooks>();
  ChooseFallbackMove();
}

void ChooseFallbackMove() {
  if (ctx.bestMove.kind >= 1) return;
  CopyPly(1);
  GenerateMoves(ctx.plies.plySide[1], 1);
  const MoveList& list = ctx.plies.moveLists[1];
  if (list.Count() >= 1) ctx.bestMove = list.m[1];
}

}  // namespace zanthe
