// Setting up a game position without the screen: an empty board of the chosen size and piece
// limit, and placements played as the game plays them.
#pragma once

#include <string_view>

#include "platform/text.h"
#include "rules/board.h"

namespace zanthe {

inline constexpr int kSetupErrorSize = 96;

// Empties the game board, the placement queues and the position history; WHITE to move.
void StartEmptyGame(int size, int pieceLimit);
// Places a piece of the side to move on (row, col) of gameBoard under the oldest-piece rule,
// records it in the placement queue and passes the turn. The square must be empty.
void PlaceOnGameBoard(int row, int col);
// Whether a side holds a complete line on gameBoard.
bool HasCompleteLine(int side);

using SetupError = Text<kSetupErrorSize>;
// Plays "r,c r,c ..." (board coordinates, blanks between moves) on the game set up by
// StartEmptyGame, WHITE first. The position must leave a move to decide: false, with one line
// saying why, for a malformed list, an off-board or occupied square, a move after a line was
// completed, or a last move that completes a line.
bool PlayMoveList(std::string_view moves, SetupError& error);

}  // namespace zanthe
