// What the rules keep of the game in the context: the turn (board, queues, history, side to move,
// draw countdown) and the figures the turn start measures.
#pragma once

#include <cstdint>

#include "game/types.h"

namespace zanthe {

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

// Each side's legal placements and line score at the start of the current turn
// (UpdateLineScores).
struct LineState {
  int16_t mobility[3] = {};
  int16_t score[3] = {};
};

}  // namespace zanthe
