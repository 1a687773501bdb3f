// The one process-wide GameContext: every piece of game state, static for the whole run, as one
// record per layer that owns it. Flags hold -1 for true and 0 for false where they reach the
// state files; in memory they are plain bools and converted at the file boundary.
#pragma once

#include <cstdint>

#include "game/interface_state.h"
#include "game/match_state.h"
#include "game/ply_store.h"
#include "game/rules_state.h"
#include "game/search_state.h"
#include "game/types.h"

namespace zanthe {

// The turn and the set-up are bases, so that each is copied whole (the turn start, the saved
// game) while the rules read their fields directly.
struct GameContext : TurnState, GameSetUp {
  MatchSettings settings;  // the match's: players, level, screen, sound, colours
  MatchState match;        // the match's: games, results, tally, clocks, turn start, files
  LineState lines;         // the rules': the turn start's mobility and line scores
  InterfaceState ui;       // the interface's: mouse, cursor snapshot, pending draw offer
  PlyStore plies;          // the computer's copies of the position
  SearchState search;      // the computer's search
};

extern GameContext ctx;

// The side-independent root best of the search.
inline int16_t& RootBest() {
  return ctx.search.bestScore[1];
}

}  // namespace zanthe
