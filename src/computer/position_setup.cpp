// Game positions without the screen, for the engine tool and the tests.
#include "computer/position_setup.h"

#include "match/game_context.h"
#include "rules/making_moves.h"
#include "rules/plies.h"

namespace zanthe {

void StartEmptyGame(int size, int stoneLimit) {
  ctx.boardRows = static_cast<int16_t>(size);
  ctx.boardCols = static_cast<int16_t>(size);
  ctx.lineLength = static_cast<int16_t>(size);
  ctx.stoneLimit = static_cast<int16_t>(stoneLimit);
  ctx.gameBoard = Board{};
  for (PlacementQueue& q : ctx.placementQueue) q = PlacementQueue{};
  for (Board& b : ctx.positionHistory) b = Board{};
  ctx.historySlot = 0;
  ctx.sideToMove = kWhite;
  ctx.firstSide = kWhite;
  ctx.mobility[1] = ctx.mobility[2] = 0;
}

void PlaceOnGameBoard(int row, int col) {
  // The placement itself goes through ply 1, exactly as a played move does.
  const int side = ctx.sideToMove;
  LoadGameIntoPlies(ctx.gameBoard);
  PlaceStone(1, side, row, col);
  PlyToBoard(1, ctx.gameBoard);
  RecordPlacement(side, row, col);
  ctx.sideToMove = static_cast<int16_t>(Opponent(side));
}

}  // namespace zanthe
