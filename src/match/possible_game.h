// Whether a stored game is one the move loop can have left behind: played from the empty board
// under the rules, and stored at one of the moments a game is stored.
#pragma once

#include "game/game_context.h"

namespace zanthe {

// The turn, the set-up and the counters agree with each other: the side to move and the round
// follow from the move number (WHITE moves first, the counters stop at 32767); each side has
// as many pieces on the board as its moves and the piece limit allow; the position history
// has had one slot filled per move and its latest slot is the board; a refused draw was
// refused in a turn already played, with the pieces of that turn, and its deadline has not
// been reached by the refusing side; no side holds a line but the one that has just moved,
// and that one only in a game stored right after its winning move. Every square, queue and
// range is checked by the reader before this.
bool PossibleGame(const TurnState& state, const GameSetUp& setUp);

}  // namespace zanthe
