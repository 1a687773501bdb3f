// The one process-wide GameContext: every piece of game state, static for the whole run.
// Flags hold -1 for true and 0 for false where they reach the state files; in memory they are
// plain bools and converted at the file boundary.
#pragma once

#include <cstdint>

#include "computer/search_state.h"
#include "platform/host.h"
#include "rules/board.h"
#include "rules/plies.h"

namespace zanthe {

// Why a state file is left alone: `held` once something at its name could not be read, with the
// error code of a TextFile.
struct StateFileHold {
  bool held = false;
  int error = 0;
};

// Storage the F1 and F5 handlers keep apart from the single cursor snapshot.
struct SavedCursor {
  int row = 1;
  int col = 1;
  uint8_t attr = 7;
};

// The game as it stood at the start of the current turn.
struct TurnSnapshot {
  Board gameBoard;
  PlacementQueue placementQueue[3];
  Board positionHistory[11];
  int16_t historySlot = 0;
  int16_t sideToMove = 1;
  int16_t moveNumber = 0;
  int16_t roundNumber = 0;
  bool drawPending = false;
  int16_t drawSide = 0;
  int16_t drawRound = 0;
  int16_t stonesAtRefusal[3] = {};
};

struct GameContext {
  // ---- Sides and players
  int16_t sideToMove = 1;
  int16_t firstSide = 1;
  int16_t playerType[3] = {0, kKbd, kCmp};
  const char* playerTypeLabel[3] = {"", "KBD", "CMP"};
  int16_t level = 0;
  int16_t maxLevel = 9;

  // ---- Counters and results
  int16_t gameNumber = 0;
  int16_t roundNumber = 0;
  int16_t moveNumber = 0;
  bool gameOver = false;
  bool resultCounted = false;  // the ended game is in the match tally
  int16_t winner = 0;
  int16_t matchTally[3] = {};
  bool quitRequested = false;
  bool resumedGame = false;
  bool clocksRunning = false;

  // ---- Settings and display state
  bool colorDisplay = true;
  bool soundOn = true;
  bool mouseDisabled = false;
  int16_t traceMode = 0;
  float moveDelay = 1.0f;
  bool boardFlipped = true;
  bool computerMayOfferDraws = false;
  int16_t fillCharCode = 32;

  // ---- Palette
  int16_t paletteBlack = 0;
  int16_t paletteBlue = 1;
  int16_t paletteGreen = 2;
  int16_t paletteCyan = 3;
  int16_t paletteRed = 4;
  int16_t paletteMagenta = 5;
  int16_t paletteBrown = 6;
  int16_t paletteWhite = 7;
  int16_t paletteBright = 8;
  int16_t promptColor = 14;
  int16_t bgColor = 1;
  int16_t borderColor = 1;
  int16_t whiteColor = 7;
  int16_t blackColor = 4;
  int16_t neutralColor = 2;
  int16_t lightSquareColor = 3;

  // ---- Board
  int16_t boardRows = 0;
  int16_t boardCols = 0;
  int16_t lineLength = 0;
  int16_t stoneLimit = 0;
  Board gameBoard;
  PlacementQueue placementQueue[3];
  int16_t reservedTable[7] = {};  // [1..6], stored in the saved-state file
  PlyStore plies;
  Move bestMove;

  // ---- Lines, wins and draws
  int16_t mobility[3] = {};
  int16_t lineScore[3] = {};
  bool drawPending = false;
  int16_t drawSide = 0;
  int16_t drawRound = 0;
  int16_t stonesAtRefusal[3] = {};
  Board positionHistory[11];  // slots 1..10
  int16_t historySlot = 0;
  bool drawOfferPending = false;

  // ---- Clocks (whole seconds)
  double gameTime = 0;
  double sideTime[3] = {};
  double moveTime[3] = {};

  // ---- Computer player
  SearchState search;

  // ---- Mouse
  bool mousePresent = false;
  bool mouseCursorShown = false;
  int16_t mouseButtons = 0;
  int16_t mouseCol = 1;
  int16_t mouseRow = 1;

  // ---- Event handlers and help viewer
  SavedCursor quitHandlerCursor;
  SavedCursor helpHandlerCursor;
  SavedCursor snapshot;  // the single CursorSnapshot slot
  bool helpSettingsReady = false;

  // ---- Turn bookkeeping: the game as it stood at the start of the current turn, kept so that
  // a hang-up in the middle of a move stores a consistent game.
  TurnSnapshot turnStart;
  bool moveInProgress = false;  // set while a placement is being made in the real game

  // ---- State files: the settings and the tally are written back only once they were read in
  // this run, so that leaving from the title screen never overwrites them with defaults.
  bool settingsRead = false;
  bool scoresRead = false;
  // A state file that is there but could not be read is left as it is, never written over.
  StateFileHold settingsHold;
  StateFileHold scoresHold;
  StateFileHold savedGameHold;
};

extern GameContext ctx;

// The side-independent root best of the search.
inline int16_t& RootBest() {
  return ctx.search.bestScore[1];
}

}  // namespace zanthe
