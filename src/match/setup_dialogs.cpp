// The set-up questions before each game, and rows 1 and 2 of the game screen.
// Until the questions are built, every game uses the fixed settings below.
#include "match/setup_dialogs.h"

#include "match/game_context.h"
#include "platform/platform.h"
#include "rules/board.h"

namespace zanthe {

namespace {
struct FixedSetup {
  int boardSize = 4;
  int pieces = 5;
  bool whiteAtBottom = false;
  int level = 1;
};
const FixedSetup kFixed;
}  // namespace

void AskBoardSize() {
  ctx.boardRows = ctx.boardCols = static_cast<int16_t>(kFixed.boardSize);
  ctx.lineLength = ctx.boardCols;
}
void AskPieceLimit() {
  ctx.stoneLimit = static_cast<int16_t>(kFixed.pieces);
}
void AskDrawOffers() {
  ctx.computerMayOfferDraws = false;
}
void AskHomeRow() {
  ctx.boardFlipped = kFixed.whiteAtBottom;
}
void AskLevel() {
  ctx.level = static_cast<int16_t>(kFixed.level);
}
int AskChoice(std::string_view, int, int low, int) {
  return low;
}

void ShowGameNameLine() {
  SetColour(ctx.paletteWhite, ctx.bgColor);
  MoveCursor(2, 1);
  WriteBlanks(80);
  std::string_view title = "ZANTHE";
  MoveCursor(2, CentreColumn(title));
  SetColour(0, ctx.bgColor);
  Write(title);
  SetColour(ctx.paletteWhite, ctx.bgColor);
}

void ShowGameOptions() {
  SetColour(ctx.paletteBrown, ctx.bgColor);
  MoveCursor(1, 53);
  Write(ctx.computerMayOfferDraws ? "  " : "NODRAW");
  SetColour(ctx.paletteCyan, ctx.bgColor);
  MoveCursor(1, 63);
  Write("NO. PIECES: ");
  Write(NumberText(ctx.stoneLimit));
  Write(" ");
  SetColour(ctx.paletteWhite, ctx.bgColor);
}

}  // namespace zanthe
