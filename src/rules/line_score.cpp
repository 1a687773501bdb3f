// A side's line score on a ply: the win value for a complete line, otherwise the side's last
// counted mobility plus the table value of its longest run.
#include "match/game_context.h"
#include "rules/plies.h"

namespace zanthe {

int LineScore(int ply, int side) {
  const int run = LongestRun(ctx.plies.ply[ply].pieces[side] & kBoardMasks[ctx.boardRows]);
  return LineScoreOfRun(run, ctx.mobility[side], ctx.lineLength);
}

}  // namespace zanthe
