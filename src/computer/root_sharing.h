// The search on several threads: while the game's thread searches the root moves in their
// order, helper threads search the later root moves ahead of it, each with the window the
// root would give it now. A result is taken only when the root reaches that move with the same
// window, so the tree, the counts, the polls and the commits are those of the search on one
// thread; a move whose window changed is searched again.
#pragma once

#include <cstdint>
#include <vector>

#include "game/search_state.h"
#include "rules/plies.h"

namespace zanthe {

// A key poll inside a helper's search, for hooks that record every poll: the leaves counted
// before it within the root move's subtree, and where the search stood.
struct HelperPoll {
  uint64_t evals = 0;
  int16_t ply = 0;
  int16_t moveIndex = 0;
};

// What the subtree of a root move left behind, as far as anything outside it can see.
struct RootChildResult {
  int score = 0;                  // the child's score, from its side
  uint64_t evals = 0;             // leaves evaluated in the subtree
  uint64_t tries = 0;             // moves tried in the subtree, each one step of the poll countdown
  Move principal[kPlies - 1];     // principal moves recorded in the subtree; kind -1 where none
  std::vector<HelperPoll> polls;  // every try's poll point, for hooks that record polls
};

// The number of search threads, the game's own included; 1 searches on the game's thread alone.
// Helper threads are started here, once, before any search, and wait between searches.
void SetSearchThreads(int threads);
int SearchThreads();
// ZANTHE_THREADS from the environment if it is a number from 1 to 256, otherwise every hardware
// thread of the machine.
int ThreadsFromEnvironment();
// An iteration shares its root moves when the iteration before it evaluated at least this many
// leaves: smaller ones gain less than waking the helpers costs.
void SetSharingThreshold(uint64_t evals);
uint64_t SharingThreshold();
bool SharingAfter(uint64_t previousIterationEvals);
// Whether the root, reaching a move that is queued for a helper but not yet started, waits for
// a helper to search it instead of searching it itself (for the tests: small searches then take
// their root moves from the helpers too). Off by default.
void SetRootWaitsForQueuedMoves(bool wait);

// The root of an iteration: its position, sides, depth, beta, the runs of both sides and the
// root mover's measure; `recordPolls` asks the helpers for every try's poll point.
struct RootTask {
  PlyPosition position;
  int16_t plySide[kPlies] = {};
  int iterDepth = 0;
  int beta = 0;
  int8_t runs[3] = {};
  int lineLength = 0;
  int pieceLimit = 0;
  bool recordPolls = false;
  MoverSquares mover;
};
void BeginRootSharing(const RootTask& root);
// Before the root tries move `index`: every later move (the squares of `later`, in scan order,
// numbered from index + 1) is searched ahead with the root's present alpha; searches under
// another alpha are stopped.
void ShareLaterRootMoves(int index, uint64_t later, int alpha);

enum class RootChild : uint8_t {
  kSearchIt,  // nothing usable: the root searches the move itself
  kReady,     // the result under this alpha is in `result`
  kRunning,   // a helper is searching it under this alpha: wait and ask again
};
RootChild TakeRootChild(int index, int alpha, const RootChildResult*& result);
// Waits up to two milliseconds for a running move.
void WaitForRootChild(int index);
// Stops any helper search of the move (the root is about to search it itself).
void DropRootChild(int index);
// Stops every helper search and waits until the helpers are idle.
void EndRootSharing();
// Root moves whose helper result the root took, since the program started (for the tests and
// the benchmarks: a sign that sharing took place).
void NoteRootMoveTaken();
uint64_t RootMovesTaken();

}  // namespace zanthe
