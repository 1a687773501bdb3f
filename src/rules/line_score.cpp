// A side's line score on a ply: the win value for a complete line, otherwise the mobility term
// plus the table value of its longest run.
#include "game/game_context.h"
#include "rules/plies.h"

namespace zanthe {

int LineScore(int ply, int side, int mobility) {
  const int run = LongestRun(ctx.plies.ply[ply].pieces[side] & kBoardMasks[ctx.boardRows]);
  return LineScoreOfRun(run, mobility, ctx.lineLength);
}

}  // namespace zanthe
