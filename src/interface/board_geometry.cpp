#include "interface/board_geometry.h"

#include "game/game_context.h"

namespace zanthe {

int DisplayRow(int r) {
  return ctx.settings.boardFlipped ? ctx.boardRows - r + 1 : r;
}

int SquareTop(int k) {
  // The top row of the board for each size, so that the board stands in the middle rows.
  static constexpr int kTop[kGridSize] = {10, 10, 10, 10, 8, 6, 4};
  int n = ctx.boardRows >= kMinN && ctx.boardRows <= kMaxN ? ctx.boardRows : kMinN;
  return kSquareHeight * (k - 1) + kTop[n];
}

int SquareLeft(int k) {
  return kSquareWidth * (k - 1) + kBoardLeft;
}

int CentreColumn(std::string_view text) {
  constexpr int kMiddle = kScreenCols / 2;
  int k = static_cast<int>(text.size()) / 2;
  return k % 2 == 0 ? kMiddle - k : kMiddle + 1 - k;
}

}  // namespace zanthe
