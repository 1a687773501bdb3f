// Setting up a game position without the screen: an empty board of the chosen size and piece
// limit, and placements played as the game plays them.
#pragma once

#include "rules/board.h"

namespace zanthe {

// Empties the game board, the placement queues and the position history; WHITE to move.
void StartEmptyGame(int size, int stoneLimit);
// Places a piece of the side to move on (row, col) of gameBoard under the oldest-piece rule,
// records it in the placement queue and passes the turn. The square must be empty.
void PlaceOnGameBoard(int row, int col);

}  // namespace zanthe
