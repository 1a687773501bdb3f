// Drawing the board: checkered 5 x 3 squares with the two face glyphs, the piece counts, and the
// side colours every subsystem uses for side-related text.
#pragma once

#include "rules/board.h"

namespace zanthe {

int DrawSquare(Board& board, int row, int col);
void DrawBoard(Board& board);
void RedrawBoard(Board& board);
// mode 0 the side's colour, 1 bright, 2 bright blinking; any other mode changes nothing.
void SetSideColour(int side, int mode);
struct EdgeRows {
  int a;
  int b;
};
EdgeRows BoardEdgeRows();
// The side whose home row is drawn at the top of the screen.
int SideAtTop();

}  // namespace zanthe
