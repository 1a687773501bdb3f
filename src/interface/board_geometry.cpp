#include "interface/board_geometry.h"

#include "game/game_context.h"

namespace zanthe {

int DisplayRow(int r) {
  return ctx.boardFlipped ? ctx.boardRows - r + 1 : r;
}

int SquareTop(int k) {
  static constexpr int kTop[7] = {10, 10, 10, 10, 8, 6, 4};
  int n = ctx.boardRows >= 3 && ctx.boardRows <= 6 ? ctx.boardRows : 3;
  return 3 * (k - 1) + kTop[n];
}

int SquareLeft(int k) {
  return 5 * (k - 1) + 29;
}

int CentreColumn(std::string_view text) {
  int k = static_cast<int>(text.size()) / 2;
  return k % 2 == 0 ? 40 - k : 41 - k;
}

}  // namespace zanthe
