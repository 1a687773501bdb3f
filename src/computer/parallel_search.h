// The search on several threads: while the game's thread searches the moves of the root, and
// of the node below it on its own path, in their order, helper threads search the later moves
// of those nodes ahead of it, each with the window the node would give it now. A result is
// taken only when the node reaches that move with the same window, so the tree, the counts,
// the polls and the commits are those of the search on one thread; a move whose window changed
// is searched again.
#pragma once

#include <pthread.h>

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

// The plies whose nodes share their moves: the root, and the node below it.
inline constexpr int kSharingPlies = 2;

// What the subtree of a shared move left behind, as far as anything outside it can see.
struct ChildResult {
  int score = 0;                  // the child's score, from its side
  uint64_t evals = 0;             // leaves evaluated in the subtree
  uint64_t tries = 0;             // moves tried in the subtree, each one step of the poll countdown
  Move principal[kPlies - 1];     // principal moves recorded in the subtree; kind -1 where none
  std::vector<HelperPoll> polls;  // every try's poll point, for hooks that record polls
};

// The most search threads there can be.
inline constexpr int kMaxSearchThreads = 256;
// The number of search threads, the game's own included; 1 searches on the game's thread alone.
// Helper threads are started here, once, before any search, and wait between searches; the
// table of subtrees they share is sized for them here too. Helpers the system cannot give (no
// thread, no memory) are not started, and the log says so: SearchThreadCount tells how many
// there are.
void SetSearchThreads(int threads);
int SearchThreadCount();
// How helper threads are created: pthread_create, or a stand-in that fails as it can.
using ThreadCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
void SetThreadCreate(ThreadCreate create);
// Empties the table of subtrees, so that the next search starts as the first one of the program
// does (for benchmarks that repeat a search). Only between searches.
void ForgetSubtrees();
// How many search threads to have, and why that many.
enum class ThreadReason : uint8_t {
  kOption,       // the engine tool's --threads
  kEnvironment,  // ZANTHE_THREADS
  kCpus,         // the processors this process may run on
  kCpuQuota,     // its control group's CPU quota, which allows fewer
};
struct ThreadCount {
  int threads = 1;
  ThreadReason reason = ThreadReason::kCpus;
};
// A thread for each processor the process may use (at most kMaxSearchThreads).
ThreadCount ThreadsForUsableCpus();
// ZANTHE_THREADS where it is set, otherwise ThreadsForUsableCpus(). A value that is not a whole
// number from 1 to kMaxSearchThreads is said in one line of the log and left out.
ThreadCount ThreadsFromEnvironment();
// What the reason is called where the count is shown: "ZANTHE_THREADS", "the CPUs this process
// may use", ...
const char* ThreadReasonText(ThreadReason reason);
// An iteration shares its moves when the iteration before it evaluated at least this many
// leaves (twice as many with a single helper): smaller ones gain less than waking the helpers
// costs.
void SetSharingThreshold(uint64_t evals);
uint64_t SharingThreshold();
bool SharingAfter(uint64_t previousIterationEvals);
// Whether a node, reaching a move that is queued for a helper but not yet started, waits for a
// helper to search it instead of searching it itself (for the tests: small searches then take
// their moves from the helpers too). Off by default.
void SetWaitsForQueuedMoves(bool wait);

// A node that shares its moves: its ply (1 to kSharingPlies), position, the sides, the
// iteration's depth, its beta, the runs of both sides and its mover's measure; `recordPolls`
// asks the helpers for every try's poll point.
struct SharedNode {
  int ply = 1;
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
void BeginSharing(const SharedNode& node);
// Before the node at `ply` tries move `index`: every later move (the squares of `later`, in
// scan order, numbered from index + 1) is searched ahead with the node's present alpha;
// searches under another alpha are stopped.
void ShareLaterMoves(int ply, int index, uint64_t later, int alpha);

enum class ChildAnswer : uint8_t {
  kSearchIt,  // nothing usable: the node searches the move itself
  kReady,     // the result under this alpha is in `result`
  kRunning,   // a helper is searching it under this alpha: wait and ask again
};
ChildAnswer TakeChild(int ply, int index, int alpha, const ChildResult*& result);
// Called while a helper searches the move: the game's thread searches a later queued move of
// the node as a helper would, or with none the same move beside the helper, until it is done, or
// the move's result is in, or `wouldAct` (the game's next poll would act) says to stop. Without
// the memory for that, it waits up to two milliseconds.
void WaitForChild(int ply, int index, bool (*wouldAct)());
// Stops any helper search of the move (the node is about to search it itself).
void DropChild(int ply, int index);
// Stops every helper search of the node's moves and waits until no helper is on one.
void EndSharing(int ply);
// Moves whose helper result a node took, since the program started, per ply (for the tests
// and the benchmarks: a sign that sharing took place).
void NoteChildTaken(int ply);
uint64_t ChildrenTaken(int ply);

}  // namespace zanthe
