#include "game/game_context.h"

namespace zanthe {

GameContext ctx;

}  // namespace zanthe
