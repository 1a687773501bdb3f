// The one process-wide GameContext: every piece of game state, static for the whole run.
// Flags hold -1 for true and 0 for false where they reach the state files; in memory they are
// plain bools and converted at the file boundary.
#pragma once

#include <cstdint>

#include "game/ply_store.h"
#include "game/search_state.h"
#include "game/types.h"
#include "platform/host.h"

namespace zanthe {

// Why a state file is left alone: `held` once something at its name could not be read, with the
// error code of a TextFile.
struct StateFileHold {
  bool held = false;
  int error = 0;
};

// Storage for the cursor position and colour (SaveCursor / RestoreCursor).
struct SavedCursor {
  int row = 1;
  int col = 1;
  uint8_t attr = kPlainAttribute;
};

// The game as it stands at the start of a turn: what a hang-up in the middle of a move restores
// and what the saved game holds besides its set-up. The context is one of these plus everything
// else, so that the turn is copied whole.
struct TurnState {
  Board gameBoard;
  PlacementQueue placementQueue[3];
  Board positionHistory[kHistorySlots + 1];  // slots 1..10
  int16_t historySlot = 0;
  int16_t sideToMove = kWhite;
  int16_t moveNumber = 0;
  int16_t roundNumber = 0;
  bool drawPending = false;
  int16_t drawSide = kNoSide;
  int16_t drawRound = 0;
  int16_t piecesAtRefusal[3] = {};
};

// The game as it was set up, and its clocks: the rest of what the saved game holds. The context
// and the saved-game record each are one of these, so that it is copied whole.
struct GameSetUp {
  int16_t firstSide = kWhite;
  int16_t boardRows = 0;
  int16_t boardCols = 0;
  int16_t lineLength = 0;
  int16_t pieceLimit = 0;
  int16_t reservedTable[kMaxN + 1] = {};  // [1..6], stored in the saved-state file
  double gameTime = 0;                    // whole seconds
  double sideTime[3] = {};
};

struct GameContext : TurnState, GameSetUp {
  // ---- Sides and players
  int16_t playerType[3] = {0, kKbd, kCmp};
  int16_t level = 0;
  int16_t maxLevel = kMaxLevel;

  // ---- Counters and results
  int16_t gameNumber = 0;
  bool gameOver = false;
  bool resultCounted = false;  // the ended game is in the match tally
  int16_t winner = 0;
  int16_t matchTally[3] = {};
  bool quitRequested = false;
  bool resumedGame = false;
  bool clocksRunning = false;

  // ---- Settings and display state
  bool colourDisplay = true;
  bool soundOn = true;
  bool mouseDisabled = false;
  int16_t traceMode = 0;
  float moveDelay = 1.0f;
  bool boardFlipped = true;
  bool computerMayOfferDraws = false;
  int16_t fillCharCode = ' ';
  bool showNextToGo = false;  // --show-next: the piece the side to move would lose is marked

  // ---- Colours: the palette for the screen, and the colours the settings choose
  const Palette* palette = &kColourPalette;
  int16_t bgColour = kColourPalette.blue;
  int16_t borderColour = kColourPalette.blue;
  int16_t whiteColour = kColourPalette.white;
  int16_t blackColour = kColourPalette.red;
  int16_t neutralColour = kColourPalette.green;
  int16_t lightSquareColour = kColourPalette.cyan;

  // ---- Board (its size and rules are in GameSetUp)
  PlyStore plies;

  // ---- Lines, wins and draws
  int16_t mobility[3] = {};
  int16_t lineScore[3] = {};
  bool drawOfferPending = false;

  // ---- Clocks (whole seconds; the game's and the sides' are in GameSetUp)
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
  SavedCursor snapshot;  // shared by the status-line writers
  bool helpSettingsReady = false;

  // ---- Turn bookkeeping: the game as it stood at the start of the current turn, kept so that
  // a hang-up in the middle of a move stores a consistent game.
  TurnState turnStart;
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
