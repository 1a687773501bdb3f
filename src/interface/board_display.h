// Drawing the board: checkered 5 x 3 squares with the two face glyphs and the piece counts.
#pragma once

#include "game/types.h"
#include "interface/colours.h"

namespace zanthe {

// The face glyphs of code page 437 drawn as the pieces: WHITE's solid, BLACK's outlined.
inline constexpr uint8_t kWhiteFace = 2;
inline constexpr uint8_t kBlackFace = 1;

// The triangles beside a marked piece, pointing at it.
inline constexpr uint8_t kMarkLeft = 16;
inline constexpr uint8_t kMarkRight = 17;

int DrawSquare(Board& board, int row, int col);
void DrawBoard(Board& board);
// With --show-next, when `side` has as many pieces on the board as it may: its oldest piece,
// the one it loses by placing one more, is drawn again marked, a triangle on either side
// pointing at it. Otherwise nothing is drawn. A later DrawBoard draws the square plain again.
void MarkNextToGo(Board& board, int side);
struct EdgeRows {
  int a;
  int b;
};
EdgeRows BoardEdgeRows();
// The side whose home row is drawn at the top of the screen.
int SideAtTop();

}  // namespace zanthe
