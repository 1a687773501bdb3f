// The helper threads of the search and the root moves they search ahead.
#include "computer/root_sharing.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "computer/search_core.h"
#include "computer/search_work.h"

namespace zanthe {

namespace {

// An iteration after one of fewer leaves gains less from the helpers than waking them costs.
constexpr uint64_t kSharingThreshold = 50000;

enum class SlotState : uint8_t { kFree, kQueued, kRunning, kDone };

// One root move. A new ticket is drawn whenever the move is given out again, so a helper still
// searching it under an older one sees that and stops.
struct Slot {
  std::atomic<uint32_t> ticket{0};
  SlotState state = SlotState::kFree;  // the rest is guarded by the pool's mutex
  int alpha = 0;
  int bit = 0;
  RootChildResult result;
};

// A helper thread's own copies of what the search works on.
struct Helper {
  SearchState search;
  PlyStore plies;
  RootChildResult result;
  std::thread thread;
};

struct Pool {
  std::mutex mutex;
  std::condition_variable work;  // helpers wait for queued moves
  std::condition_variable done;  // the root waits for results and idle helpers
  bool stopping = false;
  int running = 0;
  RootTask root;
  Slot slots[kMaxMoves + 1];
  std::unique_ptr<Helper[]> helpers;
  int helperCount = 0;
  uint64_t sharingThreshold = kSharingThreshold;
  bool waitForQueued = false;
  int rootAt = 0;  // the root move the root is at
};

Pool pool;
uint64_t rootMovesTaken = 0;  // the game's thread only

// What a helper's search answers to: no screen, no keys; its poll only checks that its move is
// still wanted. The recording variant polls before every try and keeps where it stood.
thread_local const std::atomic<uint32_t>* helperTicket = nullptr;
thread_local uint32_t helperTicketValue = 0;
thread_local std::vector<HelperPoll>* helperPolls = nullptr;
thread_local uint64_t helperPollCount = 0;

struct HelperHooks {
  static constexpr bool kHelper = true;
  static void DiscardKeys() {}
  static void Cleared() {}
  static void Evaluated() {}
  static void Committed() {}
  static void Finished() {}
  static void Poll() {
    ++helperPollCount;
    if (helperTicket->load(std::memory_order_relaxed) != helperTicketValue)
      helperWork.search->abortSearch = true;
  }
};

struct RecordingHelperHooks : HelperHooks {
  static constexpr int kPollGap = 0;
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

// Searches the subtree of root move `bit` under `alpha` on the helper's own state, as the root's
// loop would: the move made on the root position, then the child node at ply 2.
bool SearchRootMove(Helper& h, const RootTask& root, int bit, int alpha) {
  SearchState& st = h.search;
  for (int i = 0; i < kPlies; ++i) h.plies.plySide[i] = root.plySide[i];
  h.plies.ply[1] = root.position;
  PlaceOnPly(h.plies.ply[1], root.plySide[1], bit, root.pieceLimit);
  st.abortSearch = false;
  st.iterDepth = static_cast<int16_t>(root.iterDepth);
  st.searchPly = 1;
  st.alphaBound[1] = static_cast<int16_t>(alpha);
  st.betaBound[1] = static_cast<int16_t>(root.beta);
  st.runs[1][1] = root.runs[1];
  st.runs[1][2] = root.runs[2];
  st.moverFresh[2] = false;
  st.evalCount = 0;
  st.traceNow = 0;
  for (int i = 2; i < kPlies - 1; ++i) st.principalMoves[i] = Move{-1, 0, 0, 0};
  h.result.polls.clear();
  helperPolls = &h.result.polls;
  helperPollCount = 0;
  const uint64_t square = uint64_t{1} << bit;
  const MoverSquares& m = root.mover;
  int run = m.run;
  if ((m.lengthening & square) != 0) run = m.run + 1;
  if ((m.lengthening2 & square) != 0) {
    run = LongestRun(m.mine | square, root.lineLength);
  }
  st.childRun[1] = static_cast<int8_t>(run);
  if (root.recordPolls) {
    st.pollCountdown = 0;
    SearchChild<RecordingHelperHooks>(root.lineLength);
  } else {
    st.pollCountdown = 3;
    SearchChild<HelperHooks>(root.lineLength);
  }
  if (st.abortSearch) return false;
  RootChildResult& r = h.result;
  r.score = st.plyScore[2];
  r.evals = st.evalCount;
  // Each try steps the countdown: from 3, a poll on every fourth try, and the countdown left
  // over counts the tries after the last poll.
  r.tries = root.recordPolls ? r.polls.size()
                             : 4 * helperPollCount + static_cast<uint64_t>(3 - st.pollCountdown);
  for (int i = 0; i < kPlies - 1; ++i)
    r.principal[i] = i >= 2 ? st.principalMoves[i] : Move{-1, 0, 0, 0};
  return true;
}

void HelperLoop(Helper& h) {
  helperWork = SearchWork{&h.search, &h.plies};
  std::unique_lock<std::mutex> lock(pool.mutex);
  for (;;) {
    int index = 0;
    // The move after the root's present one is left to the root while later ones are queued:
    // the root reaches it first, and searching it itself keeps both busy.
    pool.work.wait(lock, [&] {
      if (pool.stopping) return true;
      index = 0;
      for (int i = 1; i <= kMaxMoves; ++i) {
        if (pool.slots[i].state != SlotState::kQueued) continue;
        if (index == 0) index = i;
        if (i != pool.rootAt + 1) {
          index = i;
          break;
        }
      }
      return index != 0;
    });
    if (pool.stopping) return;
    Slot& slot = pool.slots[index];
    slot.state = SlotState::kRunning;
    const uint32_t ticket = slot.ticket.load(std::memory_order_relaxed);
    const int bit = slot.bit;
    const int alpha = slot.alpha;
    ++pool.running;
    const RootTask root = pool.root;
    lock.unlock();

    helperTicket = &slot.ticket;
    helperTicketValue = ticket;
    const bool finished = SearchRootMove(h, root, bit, alpha);

    lock.lock();
    --pool.running;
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
    for (Slot& s : pool.slots) s.ticket.fetch_add(1, std::memory_order_relaxed);
  }
  pool.work.notify_all();
  for (size_t i = 0; i < static_cast<size_t>(pool.helperCount); ++i) pool.helpers[i].thread.join();
  pool.helpers.reset();
  pool.helperCount = 0;
  pool.stopping = false;
}

}  // namespace

void SetSearchThreads(int threads) {
  if (threads < 1) threads = 1;
  if (threads - 1 == pool.helperCount) return;
  StopHelpers();
  pool.helperCount = threads - 1;
  if (pool.helperCount == 0) return;
  // The helpers are joined on the way out, however the program ends.
  static const bool joinAtExit = std::atexit(StopHelpers) == 0;
  (void)joinAtExit;
  pool.helpers = std::make_unique<Helper[]>(static_cast<size_t>(pool.helperCount));
  for (size_t i = 0; i < static_cast<size_t>(pool.helperCount); ++i) {
    Helper& h = pool.helpers[i];
    h.thread = std::thread([&h] { HelperLoop(h); });
  }
}

int SearchThreads() {
  return pool.helperCount + 1;
}

int ThreadsFromEnvironment() {
  const char* text = std::getenv("ZANTHE_THREADS");
  if (text != nullptr) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && n >= 1 && n <= 256) return static_cast<int>(n);
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware == 0 ? 1 : static_cast<int>(hardware > 256 ? 256 : hardware);
}

void SetSharingThreshold(uint64_t evals) {
  pool.sharingThreshold = evals;
}

void SetRootWaitsForQueuedMoves(bool wait) {
  std::lock_guard<std::mutex> lock(pool.mutex);
  pool.waitForQueued = wait;
}

uint64_t SharingThreshold() {
  return pool.sharingThreshold;
}

bool SharingAfter(uint64_t previousIterationEvals) {
  return pool.helperCount > 0 && previousIterationEvals >= pool.sharingThreshold;
}

void BeginRootSharing(const RootTask& root) {
  std::lock_guard<std::mutex> lock(pool.mutex);
  pool.root = root;
  // A helper still on a move of a search that was left by an exception finds its ticket gone.
  for (Slot& s : pool.slots) {
    s.ticket.fetch_add(1, std::memory_order_relaxed);
    s.state = SlotState::kFree;
  }
}

void ShareLaterRootMoves(int index, uint64_t later, int alpha) {
  bool queued = false;
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.rootAt = index;
    for (int i = index + 1; later != 0 && i <= kMaxMoves; ++i) {
      const int bit = std::countr_zero(later);
      later &= later - 1;
      Slot& s = pool.slots[i];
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

RootChild TakeRootChild(int index, int alpha, const RootChildResult*& result) {
  std::lock_guard<std::mutex> lock(pool.mutex);
  Slot& s = pool.slots[index];
  if (s.state == SlotState::kFree || s.alpha != alpha) return RootChild::kSearchIt;
  if (s.state == SlotState::kDone) {
    result = &s.result;
    return RootChild::kReady;
  }
  if (s.state == SlotState::kRunning || pool.waitForQueued) return RootChild::kRunning;
  // Still queued: the root is as quick to search it itself.
  s.ticket.fetch_add(1, std::memory_order_relaxed);
  s.state = SlotState::kFree;
  return RootChild::kSearchIt;
}

void WaitForRootChild(int index) {
  std::unique_lock<std::mutex> lock(pool.mutex);
  pool.done.wait_for(lock, std::chrono::milliseconds(2), [&] {
    const SlotState state = pool.slots[index].state;
    return state == SlotState::kDone || state == SlotState::kFree;
  });
}

void DropRootChild(int index) {
  std::lock_guard<std::mutex> lock(pool.mutex);
  Slot& s = pool.slots[index];
  s.ticket.fetch_add(1, std::memory_order_relaxed);
  s.state = SlotState::kFree;
}

void EndRootSharing() {
  std::unique_lock<std::mutex> lock(pool.mutex);
  for (Slot& s : pool.slots) {
    s.ticket.fetch_add(1, std::memory_order_relaxed);
    s.state = SlotState::kFree;
  }
  pool.done.wait(lock, [] { return pool.running == 0; });
}

void NoteRootMoveTaken() {
  ++rootMovesTaken;
}

uint64_t RootMovesTaken() {
  return rootMovesTaken;
}

}  // namespace zanthe
