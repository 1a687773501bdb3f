// The small shared functions of the board model.
#include "rules/board.h"

#include "game/game_context.h"
#include "platform/platform.h"

namespace zanthe {

int RandomInt(int n) {
  return static_cast<int>(n * Random() + 1);
}

// White's codes are negative and Black's positive; code 0 belongs to neither.
bool OwnedBy(int side, int code) {
  return (side == kWhite && code < 0) || (side == kBlack && code > 0);
}
bool RowOnBoard(int r) {
  return r >= 1 && r <= ctx.boardRows;
}
bool ColOnBoard(int c) {
  return c >= 1 && c <= ctx.boardCols;
}
bool OnBoard(int r, int c) {
  return RowOnBoard(r) && ColOnBoard(c);
}
bool IsComputer(int side) {
  // The range test comes first because `side` indexes playerType.
  return side >= kWhite && side <= kBlack && ctx.settings.playerType[side] == kCmp;
}
bool BothComputer() {
  return IsComputer(kWhite) && IsComputer(kBlack);
}

int LowestPieceLimit(int n) {
  return n;
}
int HighestPieceLimit(int n) {
  // On 6 x 6 squares this gives (36 - 2) / 2 = 17, so two full sides still leave two squares
  // empty.
  return (n * n - 2) / 2;
}

}  // namespace zanthe
