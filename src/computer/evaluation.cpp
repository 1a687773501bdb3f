// The leaf evaluation: the difference of the two sides' line scores, a complete line deciding.
#include "computer/computer_player.h"
#include "computer/leaf_score.h"
#include "match/game_context.h"

namespace zanthe {

int EvaluateLeaf(int ply) {
  const int side = ctx.plies.plySide[ply];
  return LeafScore(LineScore(ply, side), LineScore(ply, Opponent(side)));
}

}  // namespace zanthe
