// The search's own state, part of the one GameContext.
#pragma once

#include <cstdint>

#include "game/types.h"

namespace zanthe {

// Why the search stopped before its last iteration (abortSearch set).
enum class StopReason : int16_t {
  kNone = 0,
  kStopped = 1,        // Esc: the user stopped it; the turn starts again
  kGameAbandoned = 2,  // "!": the game ends without a winner
  kQuit = 3,           // a confirmed quit: the program leaves
  kBestAccepted = 5,   // Esc, and the best move so far was accepted
};

// The side to move of a node, measured for its placements (see MeasureMover): what most of its
// children's runs follow from.
struct MoverRuns {
  uint64_t mine = 0;          // its pieces once the placement's removal is made
  uint64_t lengthening = 0;   // squares where a piece would make their longest run longer
  uint64_t lengthening2 = 0;  // those where it would make it longer by two or more
  int run = 0;                // their longest run
};

// The same with the squares of every longer run: further[k] where a piece would make it longer
// by three or more, k more; only the first `furtherMeasured` are measured, once a node's
// children need them.
struct MoverSquares : MoverRuns {
  uint64_t further[kMaxN - 2] = {};
  int furtherMeasured = 0;
};

// What a search leaves: the move it committed (none if it committed none), the root's score
// in its last iteration, the leaves it evaluated, the iterations it completed, and why it
// stopped early (kNone when it ran to its end).
struct SearchResult {
  Move move;
  int16_t rootBest = 0;
  uint64_t evals = 0;
  int16_t iterations = 0;
  StopReason stop = StopReason::kNone;
};

struct SearchState {
  int16_t maxDepth = 0;
  int16_t iterDepth = 0;
  int16_t searchPly = 0;
  // Plies 0..10 (the root is ply 1); plyScore also has the leaf beside the last ply.
  int16_t alphaBound[kPlies - 1] = {};
  int16_t betaBound[kPlies - 1] = {};
  int16_t bestScore[kPlies - 1] = {};  // bestScore[1] is the root's best (rootBest)
  int16_t plyScore[kPlies] = {};
  int16_t moveIndex[kPlies - 1] = {};
  Move principalMoves[kPlies - 1];
  uint16_t principalWritten = 0;  // a bit per ply whose principal move was written
  // Leaf evaluations since the search began. Counted in 64 bits: a single-precision counter
  // would stop at 16,777,216.
  uint64_t evalCount = 0;
  uint64_t previousIterationEvals = 0;  // leaves of the iteration before the current one
  // Set while the counter on the screen waits for its deferred write.
  bool countPending = false;
  int16_t pollCountdown = 0;
  uint64_t pollsMade = 0;  // key polls since the search began, those of subtrees taken whole too
  // Polls up to this count were asked of the hooks already, by a small board's subtree searched
  // whole that then gave up at the next: searched again, it passes them without asking.
  uint64_t pollsPassedUpTo = 0;
  // The root move committed so far (none before the first commit): the move the search's result
  // holds when it ends, and what a stop may accept meanwhile.
  Move committed;
  bool abortSearch = false;
  StopReason abortReason = StopReason::kNone;
  int16_t traceNow = 0;
  int16_t iterations = 0;  // iterations completed by the last SearchBestMove
  // Longest run of each side in the position of the node at each ply, so that a node measures
  // only the side that has just moved.
  int8_t runs[kPlies][3] = {};
  // The mover of the node at each ply, measured once for all siblings; moverFresh[p] is cleared
  // by the parent before its first child.
  MoverSquares mover[kPlies];
  bool moverFresh[kPlies] = {};
  // The longest run of the mover at each ply after the move being tried there.
  int8_t childRun[kPlies] = {};
};

}  // namespace zanthe
