#include "support/game_fixture.h"

#include "interface/board_display.h"
#include "interface/move_report.h"
#include "match/main_loop.h"
#include "platform/platform.h"
#include "rules/making_moves.h"

namespace zanthe::testing {

void GameFixture::NewGame(int n, int pieceLimit, bool flipped, bool colour,
                          ScriptedOptions options) {
  host = std::make_unique<ScriptedHost>(options);
  host->Attach("S");
  ctx = GameContext{};
  ctx.colourDisplay = colour;
  SetColourMode(colour);
  ctx.soundOn = true;
  FillPalette();
  if (!colour) {
    ctx.whiteColour = ctx.palette->cyan;
    ctx.blackColour = ctx.palette->red;
    ctx.neutralColour = ctx.palette->green;
    ctx.lightSquareColour = ctx.palette->white;
  }
  ctx.playerType[1] = ctx.playerType[2] = kKbd;
  ctx.boardRows = ctx.boardCols = ctx.lineLength = static_cast<int16_t>(n);
  ctx.pieceLimit = static_cast<int16_t>(pieceLimit);
  ctx.boardFlipped = flipped;
  ctx.level = 1;
  ctx.moveDelay = 0.1f;
  ctx.sideToMove = 1;
  ctx.roundNumber = ctx.moveNumber = 1;
  SetColour(ctx.palette->white, ctx.bgColour);
  ClearScreen();
}

void GameFixture::Put(int side, std::vector<std::pair<int, int>> squares) {
  for (auto [r, c] : squares) {
    ctx.gameBoard.cell[r][c] = static_cast<int16_t>(side == 1 ? -1 : 1);
    ++ctx.gameBoard.cell[0][side];
    RecordPlacement(side, r, c);
  }
}

void GameFixture::Play(int row, int col, int who, int score) {
  PlayMove(ctx.gameBoard, Placement(row, col, score), static_cast<PlayerType>(who));
}

void GameFixture::PlayFiveMoveOpening() {
  NewGame(4, 5);
  ctx.reservedTable[1] = kPieceCode;
  const int moves[5][2] = {{1, 1}, {2, 2}, {1, 2}, {3, 3}, {4, 4}};
  for (const auto& m : moves) {
    Play(m[0], m[1]);
    ctx.sideToMove = static_cast<int16_t>(3 - ctx.sideToMove);
  }
  ctx.moveNumber = 6;
  ctx.roundNumber = 3;
}

}  // namespace zanthe::testing
