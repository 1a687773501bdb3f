// What the match keeps in the context: the game's set-up and clocks, the settings, and the
// match's own state (the games and their results, the tally, the turn start, the state files).
#pragma once

#include <cstdint>

#include "game/interface_state.h"
#include "game/rules_state.h"
#include "game/types.h"

namespace zanthe {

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

// What the settings file, the function keys, the command line and the title screen choose.
struct MatchSettings {
  // ---- Players and the computer
  int16_t playerType[3] = {0, kKbd, kCmp};
  int16_t level = 0;
  int16_t maxLevel = kMaxLevel;
  float moveDelay = 1.0f;
  bool computerMayOfferDraws = false;
  int16_t traceMode = 0;

  // ---- Screen, sound and mouse
  bool colourDisplay = true;
  bool soundOn = true;
  bool mouseDisabled = false;
  bool boardFlipped = true;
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
};

// Why a state file is left alone: `held` once something at its name could not be read, with the
// error code of a TextFile.
struct StateFileHold {
  bool held = false;
  int error = 0;
};

// The settings and the tally are written back only once they were read in this run, so that
// leaving from the title screen never overwrites them with defaults; a state file that is there
// but could not be read is left as it is, never written over.
struct StateFiles {
  bool settingsRead = false;
  bool scoresRead = false;
  StateFileHold settingsHold;
  StateFileHold scoresHold;
  StateFileHold savedGameHold;
};

struct MatchState {
  // ---- The games and their results
  int16_t gameNumber = 0;
  bool gameOver = false;
  int16_t winner = 0;
  bool resultCounted = false;  // the ended game is in the tally
  int16_t tally[3] = {};       // draws, WHITE's wins, BLACK's wins
  bool quitRequested = false;
  bool resumedGame = false;

  // ---- Clocks (whole seconds; the game's and the sides' are in GameSetUp)
  bool clocksRunning = false;
  double moveTime[3] = {};

  // ---- The game as it stood at the start of the current turn, kept so that a hang-up in the
  // middle of a move stores a consistent game.
  TurnState turnStart;
  bool moveInProgress = false;  // set while a placement is being made in the real game

  StateFiles files;

  // ---- The F1 and F5 handlers' own cursor storage, apart from the shared snapshot, and whether
  // the help viewer's colours were chosen.
  SavedCursor quitCursor;
  SavedCursor helpCursor;
  bool helpSettingsReady = false;
};

}  // namespace zanthe
