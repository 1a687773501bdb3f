/*
 * Builds a position straight in ctx, without the setup dialogues, and drives the real move code on
 * it. A test starts with NewGame, which replaces both the host and the whole of ctx; Put and Play
 * then work on that shared state, Put for the side it is given.
 */
#include "support/game_fixture.h"

#include "interface/board_display.h"
#include "interface/move_report.h"
#include "match/main_loop.h"
#include "platform/platform.h"
#include "rules/making_moves.h"

namespace zanthe::testing {

void GameFixture::NewGame(int n, int pieceLimit, bool flipped, bool colour,
                          ScriptedOptions options) {
  // Replacing an earlier host destroys it, and its destructor disconnects the callbacks if it was
  // the listening one, so Attach has to come after this line.
  host = std::make_unique<ScriptedHost>(options);
  host->Attach("S");
  ctx = GameContext{};
  ctx.settings.colourDisplay = colour;
  SetColourMode(colour);
  ctx.settings.soundOn = true;
  FillPalette();
  if (!colour) {
    ctx.settings.whiteColour = ctx.settings.palette->cyan;
    ctx.settings.blackColour = ctx.settings.palette->red;
    ctx.settings.neutralColour = ctx.settings.palette->green;
    ctx.settings.lightSquareColour = ctx.settings.palette->white;
  }
  ctx.settings.playerType[1] = ctx.settings.playerType[2] = kKbd;
  ctx.boardRows = ctx.boardCols = ctx.lineLength = static_cast<int16_t>(n);
  ctx.pieceLimit = static_cast<int16_t>(pieceLimit);
  ctx.settings.boardFlipped = flipped;
  ctx.settings.level = 1;
  ctx.settings.moveDelay = 0.1f;
  ctx.sideToMove = 1;
  ctx.roundNumber = ctx.moveNumber = 1;
  SetColour(ctx.settings.palette->white, ctx.settings.bgColour);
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
    // Play does not pass the turn, so it is switched here: 3 - 1 = 2 and 3 - 2 = 1. Five switches
    // starting from WHITE end on BLACK.
    ctx.sideToMove = static_cast<int16_t>(3 - ctx.sideToMove);
  }
  ctx.moveNumber = 6;
  ctx.roundNumber = 3;
}

}  // namespace zanthe::testing
