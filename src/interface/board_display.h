// Drawing the board: checkered 5 x 3 squares with the two face glyphs and the piece counts.
#pragma once

#include "game/types.h"
#include "interface/colours.h"

namespace zanthe {

// The face glyphs of code page 437 drawn as the pieces: WHITE's solid, BLACK's outlined.
inline constexpr uint8_t kWhiteFace = 2;
inline constexpr uint8_t kBlackFace = 1;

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
