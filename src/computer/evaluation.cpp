// The leaf evaluation: the difference of the two sides' line scores, a complete line deciding.
#include "computer/computer_player.h"
#include "computer/leaf_score.h"
#include "game/game_context.h"
#include "rules/plies.h"

namespace zanthe {

int EvaluateLeaf(int ply, int mobility) {
  const int side = ctx.plies.plySide[ply];
  return LeafScore(LineScore(ply, side, mobility), LineScore(ply, Opponent(side), mobility));
}

}  // namespace zanthe
