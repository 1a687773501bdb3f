// The search of the game position, without the screen, and the move played when it chose none.
#include <initializer_list>

#include "computer/computer_player.h"
#include "computer/search_core.h"
#include "computer/search_hooks.h"
#include "game/game_context.h"
#include "rules/lines.h"
#include "rules/plies.h"

namespace zanthe {

void BeginSearch(const Board& board) {
  ctx.search.abortSearch = false;
  ctx.search.committed = Move{};
  LoadGameIntoPlies(board, ctx.sideToMove);
}

SearchResult SearchScreenless(const Board& board) {
  BeginSearch(board);
  SearchResult result = RunSearch<ScreenlessHooks>();
  if (!result.move.IsPlacement()) result.move = FallbackMove(board);
  return result;
}

Move FallbackMove(const Board& board) {
  const int n = ctx.boardRows;
  for (const int side : {kWhite, kBlack})
    if (HoldsLine(board, side, n, ctx.lineLength)) return Move{};
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c)
      if (board.cell[r][c] == kEmptyCode) return Placement(r, c);
  return Move{};
}

}  // namespace zanthe
