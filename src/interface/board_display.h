// Drawing the board: checkered 5 x 3 squares with the two face glyphs and the piece counts.
#pragma once

#include "game/types.h"
#include "interface/colours.h"

namespace zanthe {

int DrawSquare(Board& board, int row, int col);
void DrawBoard(Board& board);
struct EdgeRows {
  int a;
  int b;
};
EdgeRows BoardEdgeRows();
// The side whose home row is drawn at the top of the screen.
int SideAtTop();

}  // namespace zanthe
