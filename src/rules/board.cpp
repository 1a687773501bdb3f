// The start-up tables and the small shared functions of the board model.
#include "rules/board.h"

#include <cmath>
#include <cstdio>

#include "game/game_context.h"
#include "platform/platform.h"

namespace zanthe {

int RandomInt(int n) {
  return static_cast<int>(n * Random() + 1);
}

bool OwnedBy(int side, int code) {
  return (side == 1 && code < 0) || (side == 2 && code > 0);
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
  return side >= 1 && side <= 2 && ctx.playerType[side] == kCmp;
}
bool BothComputer() {
  return IsComputer(1) && IsComputer(2);
}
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

Text<24> NumberText(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", std::fabs(std::floor(x)));
  return Text<24>(buf);
}

char DigitChar(int n) {
  return static_cast<char>(n + 48);
}

int CentreColumn(std::string_view text) {
  int k = static_cast<int>(text.size()) / 2;
  return k % 2 == 0 ? 40 - k : 41 - k;
}

bool IsLowerLetter(std::string_view text) {
  return text >= "a" && text <= "z";
}

Text<2> ToUpperLetter(std::string_view text) {
  Text<2> t;
  if (!text.empty()) t.AddChar(static_cast<uint8_t>(static_cast<uint8_t>(text[0]) - 32));
  return t;
}

bool LabelInRange(std::string_view text, int i, int j) {
  return text >= CoordinateLabels[i] && text <= CoordinateLabels[j];
}

int ForegroundOfAttribute(int a) {
  return 16 * (a / 128) + (a & 127) % 16;
}
int BackgroundOfAttribute(int a) {
  return (a & 127) / 16;
}

int LowestStoneLimit(int n) {
  return n;
}
int HighestStoneLimit(int n) {
  return (n * n - 2) / 2;
}

}  // namespace zanthe
