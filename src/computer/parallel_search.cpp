// The helper threads of the search and the moves they search ahead.
#include "computer/parallel_search.h"

#include <errno.h>
#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "computer/search_core.h"
#include "computer/search_hooks.h"
#include "computer/search_work.h"
#include "platform/files_not_stored.h"
#include "platform/large_pages.h"

namespace zanthe {

namespace {

// An iteration after one of fewer leaves gains less from the helpers than waking them costs.
constexpr uint64_t kSharingThreshold = 50000;

enum class SlotState : uint8_t { kFree, kQueued, kRunning, kDone };

// One move of a sharing node. A new ticket is drawn whenever the move is given out again, so a
// helper still searching it under an older one sees that and stops.
struct Slot {
  std::atomic<uint32_t> ticket{0};
  SlotState state = SlotState::kFree;  // the rest is guarded by the pool's mutex
  int alpha = 0;
  int bit = 0;
  ChildResult result;
};

// The node sharing its moves at one ply.
struct Level {
  SharedNode node;
  Slot slots[kMaxMoves + 1];
  int at = 0;       // the move the node is at
  int running = 0;  // helpers on one of its moves
};

// A helper's table of subtrees, in large pages where the system has them. Cleared by the
// helper as it starts, so that its pages are in place, on the helper's own thread, before any
// search.
struct SubtreeCacheMemory {
  HelperSubtreeCache* table =
      static_cast<HelperSubtreeCache*>(AllocateInLargePages(sizeof(HelperSubtreeCache)));
  SubtreeCacheMemory() = default;
  SubtreeCacheMemory(const SubtreeCacheMemory&) = delete;
  SubtreeCacheMemory& operator=(const SubtreeCacheMemory&) = delete;
  ~SubtreeCacheMemory() { std::free(table); }
};

// A helper thread's own copies of what the search works on.
struct Helper {
  SearchState search;
  PlyStore plies;
  SubtreeCacheMemory cache;
  ChildResult result;
  pthread_t thread{};
};

constexpr int kMaxHelpers = kMaxSearchThreads - 1;

struct Pool {
  std::mutex mutex;
  std::condition_variable work;  // helpers wait for queued moves
  std::condition_variable done;  // the nodes wait for results and idle helpers
  bool stopping = false;
  uint32_t forgetCount = 0;  // raised by ForgetSubtrees; each helper empties its table once
  Level levels[kSharingPlies + 1];
  std::unique_ptr<Helper> helpers[kMaxHelpers];
  int helperCount = 0;  // the helpers running, helpers[0] to helpers[helperCount - 1]
  int threadsAsked = 1;
  ThreadCreate createThread = pthread_create;
  uint64_t sharingThreshold = kSharingThreshold;
  bool waitForQueued = false;
};

Pool pool;
uint64_t childrenTaken[kSharingPlies + 1] = {};  // the game's thread only

// What a helper's search answers to: no screen, no keys; its poll only checks that its move is
// still wanted. The recording variant polls before every try and keeps where it stood.
thread_local const std::atomic<uint32_t>* helperTicket = nullptr;
thread_local uint32_t helperTicketValue = 0;
thread_local std::vector<HelperPoll>* helperPolls = nullptr;

struct HelperHooks : QuietHooks {
  static constexpr bool kHelper = true;
  static void Poll() {
    if (helperTicket->load(std::memory_order_relaxed) != helperTicketValue)
      helperWork.search->abortSearch = true;
  }
};

struct RecordingHelperHooks : HelperHooks {
  static constexpr int kPollGap = 0;
  static constexpr bool kRecordsPolls = true;
  static void Poll() {
    const SearchState& st = *helperWork.search;
    helperPolls->push_back({st.evalCount, st.searchPly, st.moveIndex[st.searchPly]});
    HelperHooks::Poll();
  }
};

template <class Hooks>
void SearchChild(int lineLength) {
  WithLineLength(lineLength, []<int L>() { search_detail::SearchNode<Hooks, L>(); });
}

// Searches the subtree of move `bit` of the shared node under `alpha` on the helper's own
// state, as the node's loop would: the move made on the node's position, then the child node.
bool SearchMove(Helper& h, const SharedNode& node, int bit, int alpha) {
  SearchState& st = h.search;
  const int q = node.ply;
  for (int i = 0; i < kPlies; ++i) h.plies.plySide[i] = node.plySide[i];
  h.plies.ply[q] = node.position;
  PlaceOnPly(h.plies.ply[q], node.plySide[q], bit, node.pieceLimit);
  st.abortSearch = false;
  st.iterDepth = static_cast<int16_t>(node.iterDepth);
  st.searchPly = static_cast<int16_t>(q);
  st.alphaBound[q] = static_cast<int16_t>(alpha);
  st.betaBound[q] = static_cast<int16_t>(node.beta);
  st.runs[q][kWhite] = node.runs[kWhite];
  st.runs[q][kBlack] = node.runs[kBlack];
  st.moverFresh[q + 1] = false;
  st.evalCount = 0;
  st.traceNow = 0;
  for (int i = q + 1; i < kPlies - 1; ++i) st.principalMoves[i] = Move{-1, 0, 0, 0};
  h.result.polls.clear();
  helperPolls = &h.result.polls;
  st.pollsMade = 0;
  const uint64_t square = uint64_t{1} << bit;
  const MoverSquares& m = node.mover;
  int run = m.run;
  if ((m.lengthening & square) != 0) run = m.run + 1;
  if ((m.lengthening2 & square) != 0) run = LongestRun(m.mine | square, node.lineLength);
  st.childRun[q] = static_cast<int8_t>(run);
  if (node.recordPolls) {
    st.pollCountdown = 0;
    SearchChild<RecordingHelperHooks>(node.lineLength);
  } else {
    st.pollCountdown = 3;
    SearchChild<HelperHooks>(node.lineLength);
  }
  if (st.abortSearch) return false;
  ChildResult& r = h.result;
  r.score = st.plyScore[q + 1];
  r.evals = st.evalCount;
  // Each try steps the countdown: from 3, a poll on every fourth try, and the countdown left
  // over counts the tries after the last poll.
  r.tries = node.recordPolls ? r.polls.size()
                             : 4 * st.pollsMade + static_cast<uint64_t>(3 - st.pollCountdown);
  for (int i = 0; i < kPlies - 1; ++i)
    r.principal[i] = i > q ? st.principalMoves[i] : Move{-1, 0, 0, 0};
  return true;
}

// The queued move a helper takes: the deepest sharing node's first, as the game's thread needs
// those soonest; the move right after a node's present one is left to the node while later
// ones are queued, since the node reaches it first and searching it itself keeps both busy.
bool PickMove(int& ply, int& index) {
  for (int q = kSharingPlies; q >= 1; --q) {
    const Level& level = pool.levels[q];
    index = 0;
    for (int i = 1; i <= kMaxMoves; ++i) {
      if (level.slots[i].state != SlotState::kQueued) continue;
      if (index == 0) index = i;
      if (i != level.at + 1) {
        index = i;
        break;
      }
    }
    if (index != 0) {
      ply = q;
      return true;
    }
  }
  return false;
}

void HelperLoop(Helper& h) {
  ClearSubtreeCache(*h.cache.table);
  helperWork = SearchWork{&h.search, &h.plies, h.cache.table};
  std::unique_lock<std::mutex> lock(pool.mutex);
  uint32_t forgotten = pool.forgetCount;
  for (;;) {
    int ply = 0;
    int index = 0;
    pool.work.wait(lock, [&] { return pool.stopping || PickMove(ply, index); });
    if (pool.stopping) return;
    Level& level = pool.levels[ply];
    Slot& slot = level.slots[index];
    slot.state = SlotState::kRunning;
    const uint32_t ticket = slot.ticket.load(std::memory_order_relaxed);
    const int bit = slot.bit;
    const int alpha = slot.alpha;
    ++level.running;
    const SharedNode node = level.node;
    const bool forget = forgotten != pool.forgetCount;
    forgotten = pool.forgetCount;
    lock.unlock();
    if (forget) ClearSubtreeCache(*h.cache.table);

    helperTicket = &slot.ticket;
    helperTicketValue = ticket;
    const bool finished = SearchMove(h, node, bit, alpha);

    lock.lock();
    --level.running;
    if (finished && slot.ticket.load(std::memory_order_relaxed) == ticket) {
      std::swap(slot.result, h.result);
      slot.state = SlotState::kDone;
    }
    pool.done.notify_all();
  }
}

void StopHelpers() {
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.stopping = true;
    for (Level& level : pool.levels) {
      for (Slot& s : level.slots) s.ticket.fetch_add(1, std::memory_order_relaxed);
    }
  }
  pool.work.notify_all();
  for (int i = 0; i < pool.helperCount; ++i) {
    pthread_join(pool.helpers[i]->thread, nullptr);
    pool.helpers[i].reset();
  }
  pool.helperCount = 0;
  pool.stopping = false;
}

void* RunHelper(void* helper) {
  HelperLoop(*static_cast<Helper*>(helper));
  return nullptr;
}

// Starts one more helper: its state and table allocated, then its thread. 0, or the error
// that kept it from starting.
int StartHelper(std::unique_ptr<Helper>& helper) {
  helper.reset(new (std::nothrow) Helper);
  if (helper == nullptr || helper->cache.table == nullptr) {
    helper.reset();
    return ENOMEM;
  }
  // The helper takes no signals meant for the process: they reach the game's thread, whose
  // waits they end. Only those of its own faults stay open.
  sigset_t blocked;
  sigfillset(&blocked);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS})
    sigdelset(&blocked, fault);
  sigset_t old;
  pthread_sigmask(SIG_SETMASK, &blocked, &old);
  const int error = pool.createThread(&helper->thread, nullptr, RunHelper, helper.get());
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (error != 0) helper.reset();
  return error;
}

// Under a limit on the address space the helpers leave this much of it to the rest of the
// program (the sound library's threads, the window's images, a terminal grown larger).
constexpr size_t kAddressSpaceLeft = size_t{64} << 20;

}  // namespace

void SetSearchThreads(int threads) {
  // The game's thread's table too is put in place here, before the first search.
  static const bool cleared = [] {
    PreferLargePages(&gameSubtreeCache, sizeof gameSubtreeCache);
    ClearSubtreeCache(gameSubtreeCache);
    return true;
  }();
  (void)cleared;
  if (threads < 1) threads = 1;
  if (threads > kMaxSearchThreads) threads = kMaxSearchThreads;
  if (threads == pool.threadsAsked) return;
  StopHelpers();
  pool.threadsAsked = threads;
  if (threads == 1) return;
  // The helpers are joined on the way out, however the program ends.
  static const bool joinAtExit = std::atexit(StopHelpers) == 0;
  (void)joinAtExit;
  // Held while the helpers start, so that they take only what lies beyond it; it takes room
  // only where the address space is limited.
  void* left = mmap(nullptr, kAddressSpaceLeft, PROT_NONE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  int error = left == MAP_FAILED ? errno : 0;
  // A helper that cannot be started is not: the search runs on the threads it has, down to
  // the game's own.
  while (error == 0 && pool.helperCount < threads - 1) {
    error = StartHelper(pool.helpers[pool.helperCount]);
    if (error == 0) ++pool.helperCount;
  }
  if (left != MAP_FAILED) munmap(left, kAddressSpaceLeft);
  if (error != 0) {
    LogLine("zanthe: the search runs on %d of the %d threads asked for: %s", SearchThreads(),
            threads, std::strerror(error));
  }
}

void SetThreadCreate(ThreadCreate create) {
  pool.createThread = create;
}

void ForgetSubtrees() {
  ClearSubtreeCache(gameSubtreeCache);
  const std::lock_guard<std::mutex> lock(pool.mutex);
  ++pool.forgetCount;
}

int SearchThreads() {
  return pool.helperCount + 1;
}

int ThreadsFromEnvironment() {
  const char* text = std::getenv("ZANTHE_THREADS");
  if (text != nullptr) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && n >= 1 && n <= kMaxSearchThreads) return static_cast<int>(n);
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  if (hardware == 0) return 1;
  return hardware > kMaxSearchThreads ? kMaxSearchThreads : static_cast<int>(hardware);
}

void SetSharingThreshold(uint64_t evals) {
  pool.sharingThreshold = evals;
}

void SetWaitsForQueuedMoves(bool wait) {
  std::lock_guard<std::mutex> lock(pool.mutex);
  pool.waitForQueued = wait;
}

uint64_t SharingThreshold() {
  return pool.sharingThreshold;
}

bool SharingAfter(uint64_t previousIterationEvals) {
  return pool.helperCount > 0 && previousIterationEvals >= pool.sharingThreshold;
}

void BeginSharing(const SharedNode& node) {
  std::lock_guard<std::mutex> lock(pool.mutex);
  Level& level = pool.levels[node.ply];
  level.node = node;
  level.at = 0;
  // A helper still on a move of a search that was left by an exception finds its ticket gone.
  for (Slot& s : level.slots) {
    s.ticket.fetch_add(1, std::memory_order_relaxed);
    s.state = SlotState::kFree;
  }
}

void ShareLaterMoves(int ply, int index, uint64_t later, int alpha) {
  bool queued = false;
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    Level& level = pool.levels[ply];
    level.at = index;
    for (int i = index + 1; later != 0 && i <= kMaxMoves; ++i) {
      const int bit = std::countr_zero(later);
      later &= later - 1;
      Slot& s = level.slots[i];
      if (s.state != SlotState::kFree && s.alpha == alpha && s.bit == bit) continue;
      s.ticket.fetch_add(1, std::memory_order_relaxed);
      s.state = SlotState::kQueued;
      s.alpha = alpha;
      s.bit = bit;
      queued = true;
    }
  }
  if (queued) pool.work.notify_all();
}

ChildAnswer TakeChild(int ply, int index, int alpha, const ChildResult*& result) {
  std::lock_guard<std::mutex> lock(pool.mutex);
  Slot& s = pool.levels[ply].slots[index];
  if (s.state == SlotState::kFree || s.alpha != alpha) return ChildAnswer::kSearchIt;
  if (s.state == SlotState::kDone) {
    result = &s.result;
    return ChildAnswer::kReady;
  }
  if (s.state == SlotState::kRunning || pool.waitForQueued) return ChildAnswer::kRunning;
  // Still queued: the node is as quick to search it itself.
  s.ticket.fetch_add(1, std::memory_order_relaxed);
  s.state = SlotState::kFree;
  return ChildAnswer::kSearchIt;
}

void WaitForChild(int ply, int index) {
  std::unique_lock<std::mutex> lock(pool.mutex);
  pool.done.wait_for(lock, std::chrono::milliseconds(2), [&] {
    const SlotState state = pool.levels[ply].slots[index].state;
    return state == SlotState::kDone || state == SlotState::kFree;
  });
}

void DropChild(int ply, int index) {
  std::lock_guard<std::mutex> lock(pool.mutex);
  Slot& s = pool.levels[ply].slots[index];
  s.ticket.fetch_add(1, std::memory_order_relaxed);
  s.state = SlotState::kFree;
}

void EndSharing(int ply) {
  std::unique_lock<std::mutex> lock(pool.mutex);
  Level& level = pool.levels[ply];
  for (Slot& s : level.slots) {
    s.ticket.fetch_add(1, std::memory_order_relaxed);
    s.state = SlotState::kFree;
  }
  pool.done.wait(lock, [&] { return level.running == 0; });
}

void NoteChildTaken(int ply) {
  ++childrenTaken[ply];
}

uint64_t ChildrenTaken(int ply) {
  return childrenTaken[ply];
}

}  // namespace zanthe
