// One long unattended run: both sides on the computer on the scripted host, game after game,
// with the state of the program checked at the end of every game.
#pragma once

#include <cstdint>

namespace zanthe::testing {

struct SoakSettings {
  const char* name;
  // The first game is set up from the keyboard with these answers, then WHITE is handed to the
  // computer with F3 at its first move. boardRows 0: both sides are on the computer from the
  // settings file, so the program picks the board itself.
  int boardRows;
  int pieces;  // ignored on 3 x 3 boards, where the program does not ask
  int level;
  bool draws;       // the computer may offer draws
  int homeRow;      // 1 WHITE at the top, 2 at the bottom
  bool monochrome;  // the letter M on the command line
  double startOfDay = 10 * 3600.0;
};

struct SoakOutcome {
  int64_t moves = 0;  // by the game's own move counter, over all games of the run
  int gamesEnded = 0;
  int64_t heapGrowth = 0;  // live heap bytes at the end minus those after the first game
  // Heap allocations after the first game, while games were played and between them (the file
  // writes at the end of a game); -1 when they cannot be counted.
  int64_t allocationsInPlay = -1;
  int64_t allocationsBetweenGames = -1;
  double virtualSeconds = 0;
  int boardRows = 0;  // the board and the piece limit the run was played with
  int pieces = 0;
};

// Plays until at least `moves` moves were made, then quits with F1 and Y in the middle of a
// game. Every check is a gtest expectation; the first failed check during play ends the run.
SoakOutcome RunSoak(const SoakSettings& settings, int64_t moves);

}  // namespace zanthe::testing
