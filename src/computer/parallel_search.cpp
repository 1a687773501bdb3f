// The helper threads of the search and the moves they search ahead.
#include "computer/parallel_search.h"

#include <errno.h>
#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "computer/search_core.h"
#include "computer/search_hooks.h"
#include "computer/search_work.h"
#include "platform/files_not_stored.h"
#include "platform/large_pages.h"
#include "platform/usable_cpus.h"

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
struct SharingPly {
  SharedNode node;
  Slot slots[kMaxMoves + 1];
  int at = 0;       // the move the node is at
  int running = 0;  // helpers on one of its moves
};

// A helper thread's own copies of what the search works on; its work record points at them.
struct Helper {
  SearchState search;
  PlyStore plies;
  ChildResult result;
  pthread_t thread{};
};

constexpr int kMaxHelpers = kMaxSearchThreads - 1;

}  // namespace

// The helper threads and the moves they share, owned by the search-threads record.
struct HelperPool {
  std::mutex mutex;
  std::condition_variable work;  // helpers wait for queued moves
  std::condition_variable done;  // the nodes wait for results and idle helpers
  bool stopping = false;
  SharingPly sharing[kSharingPlies + 1];
  std::unique_ptr<Helper> helpers[kMaxHelpers];
  std::unique_ptr<Helper> ahead;  // the game's thread's, for the moves it searches while it waits
  int helperCount = 0;            // the helpers running, helpers[0] to helpers[helperCount - 1]
  int threadsAsked = 1;
  ThreadCreate createThread = pthread_create;
  uint64_t sharingThreshold = kSharingThreshold;
  bool waitForQueued = false;
  uint64_t childrenTaken[kSharingPlies + 1] = {};  // the game's thread only
  int offCpu = -1;  // the game's thread's processor, which the helpers are kept off
};

namespace {

// The table of subtrees where no larger one is had (before SetSearchThreads, or where memory is
// short), in the program's own memory so that a search always has one: 65,536 pairs, 8 MB. Its
// pages are provided only once it is used.
constexpr int kBaseTableBits = 16;
alignas(kLargePageBytes) SubtreePair baseTable[size_t{1} << kBaseTableBits];

// The memory the table takes, whatever the number of threads: on level 9's long searches one
// thread and two gain from all of it as much as fifteen (the hardest reply measured, 6 x 6 after
// "3,3": one thread 10.05 s against 10.44 s with 16 MB and 10.88 s with 8 MB; two 5.91 s against
// 6.18 s with 16 MB), and a search on one thread then finds the table a search on two would. It
// keeps the engine's whole peak under 39 MB at fifteen threads.
constexpr size_t kTableBudgetBytes = size_t{32} << 20;

}  // namespace

SearchThreads searchThreads{SubtreeTable{baseTable, kBaseTableBits, 0}, nullptr};

namespace {

// The pool, made the first time something asks for it (at start-up, SetSearchThreads), and
// kept for the whole run.
HelperPool& Pool() {
  if (searchThreads.pool == nullptr) searchThreads.pool = new HelperPool;
  return *searchThreads.pool;
}

// What a helper's search answers to: no screen, no keys; its poll only checks that its move is
// still wanted (and on the game's thread, that the move it waits for is not in and that the
// game's polls would not act). The recording variant polls before every try and keeps where it
// stood.
struct HelperHooks : QuietHooks {
  static constexpr bool kHelper = true;
  static bool Wanted() {
    return helperWork.ticket->load(std::memory_order_relaxed) == helperWork.ticketValue &&
           (helperWork.awaited == nullptr ||
            helperWork.awaited->load(std::memory_order_relaxed) == helperWork.awaitedValue);
  }
  static void Poll() {
    if (!Wanted() || (helperWork.wouldAct != nullptr && helperWork.wouldAct()))
      helperWork.search->abortSearch = true;
  }
};

struct RecordingHelperHooks : HelperHooks {
  static constexpr int kPollGap = 0;
  static constexpr bool kRecordsPolls = true;
  static void Poll() {
    const SearchState& st = *helperWork.search;
    helperWork.polls->push_back({st.evalCount, st.searchPly, st.moveIndex[st.searchPly]});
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
  st.pollsMade = 0;
  WithLineLength(node.lineLength, [&]<int L>() {
    st.childRun[q] = static_cast<int8_t>(search_detail::RunAfterPlacing<L>(node.mover, bit));
  });
  using Rhythm = PollRhythm<HelperHooks>;
  if (node.recordPolls) {
    st.pollCountdown = 0;
    SearchChild<RecordingHelperHooks>(node.lineLength);
  } else {
    st.pollCountdown = static_cast<int16_t>(Rhythm::kGap);
    SearchChild<HelperHooks>(node.lineLength);
  }
  if (st.abortSearch) return false;
  ChildResult& r = h.result;
  r.score = st.plyScore[q + 1];
  r.evals = st.evalCount;
  // Each try steps the countdown, from the gap: the polls and the countdown left over count
  // the tries.
  r.tries = node.recordPolls ? r.polls.size()
                             : Rhythm::Tries(st.pollsMade, Rhythm::kGap,
                                             static_cast<uint64_t>(st.pollCountdown));
  for (int i = 0; i < kPlies - 1; ++i)
    r.principal[i] = i > q ? st.principalMoves[i] : Move{-1, 0, 0, 0};
  return true;
}

// The queued move a helper takes: the deepest sharing node's first, as the game's thread needs
// those soonest; the move right after a node's present one is left to the node while later
// ones are queued, since the node reaches it first and searching it itself keeps both busy.
bool PickMove(int& ply, int& index) {
  HelperPool& pool = Pool();
  for (int q = kSharingPlies; q >= 1; --q) {
    const SharingPly& sharing = pool.sharing[q];
    index = 0;
    for (int i = 1; i <= kMaxMoves; ++i) {
      if (sharing.slots[i].state != SlotState::kQueued) continue;
      if (index == 0) index = i;
      if (i != sharing.at + 1) {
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

// Searches a move on `h` (the pool's mutex held by `lock`, released meanwhile): a queued one, or
// as the `second` search of one a helper is on. The first to finish keeps its result in the
// slot, unless the move was given out again, and draws a new ticket, which stops the other.
void RunPicked(Helper& h, std::unique_lock<std::mutex>& lock, int ply, int index, bool second) {
  HelperPool& pool = Pool();
  SharingPly& sharing = pool.sharing[ply];
  Slot& slot = sharing.slots[index];
  slot.state = SlotState::kRunning;
  const uint32_t ticket = slot.ticket.load(std::memory_order_relaxed);
  const int bit = slot.bit;
  const int alpha = slot.alpha;
  ++sharing.running;
  const SharedNode node = sharing.node;
  lock.unlock();

  helperWork.ticket = &slot.ticket;
  helperWork.ticketValue = ticket;
  const bool finished = SearchMove(h, node, bit, alpha);

  lock.lock();
  --sharing.running;
  if (slot.ticket.load(std::memory_order_relaxed) != ticket) return;
  if (finished) {
    std::swap(slot.result, h.result);
    slot.state = SlotState::kDone;
    slot.ticket.fetch_add(1, std::memory_order_relaxed);
  } else if (!second) {
    slot.state = SlotState::kQueued;  // stopped by the game's own polls: still wanted
  }
}

void HelperLoop(Helper& h) {
  HelperPool& pool = Pool();
  helperWork = SearchWork{&h.search, &h.plies, nullptr, 0, &h.result.polls};
  std::unique_lock<std::mutex> lock(pool.mutex);
  for (;;) {
    int ply = 0;
    int index = 0;
    pool.work.wait(lock, [&] { return pool.stopping || PickMove(ply, index); });
    if (pool.stopping) return;
    RunPicked(h, lock, ply, index, false);
    pool.done.notify_all();
  }
}

void StopHelpers() {
  HelperPool& pool = Pool();
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.stopping = true;
    for (SharingPly& sharing : pool.sharing) {
      for (Slot& s : sharing.slots) s.ticket.fetch_add(1, std::memory_order_relaxed);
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

// Starts one more helper: its state allocated, then its thread. 0, or the error that kept it
// from starting.
int StartHelper(std::unique_ptr<Helper>& helper) {
  HelperPool& pool = Pool();
  helper.reset(new (std::nothrow) Helper);
  if (helper == nullptr) {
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

// The table's size, as the power of two of its pairs: the whole budget.
constexpr int kTableBits = std::countr_zero(kTableBudgetBytes / sizeof(SubtreePair));
static_assert((sizeof(SubtreePair) << kTableBits) == kTableBudgetBytes);

// Puts the table in place, once and before any helper runs: the budget in large pages, or the
// largest part of it the memory allows, or the program's own. Its pages are provided here,
// before any search.
void PlaceTable() {
  SubtreeTable& table = searchThreads.table;
  int bits = kTableBits;
  SubtreePair* memory = nullptr;
  while (bits > kBaseTableBits) {
    memory = static_cast<SubtreePair*>(AllocateInLargePages(sizeof(SubtreePair) << bits));
    if (memory != nullptr) break;
    --bits;
  }
  if (memory == nullptr) {
    memory = baseTable;
    bits = kBaseTableBits;
    PreferLargePages(baseTable, sizeof baseTable);
  }
  table.pair = memory;
  table.bits = bits;
  ClearSubtreeTable(table);
}

}  // namespace

void SetSearchThreads(int threads) {
  HelperPool& pool = Pool();
  if (threads < 1) threads = 1;
  if (threads > kMaxSearchThreads) threads = kMaxSearchThreads;
  static bool placed = false;
  if (threads == pool.threadsAsked && placed) return;
  StopHelpers();
  pool.offCpu = -1;  // the new helpers' processors are set as the next search begins
  pool.threadsAsked = threads;
  // The table first: under a limit on the address space it has the room before the helpers.
  if (!placed) PlaceTable();
  placed = true;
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
  // The game's thread's own state for the moves it searches while it waits for a helper; without
  // it, the game's thread only waits.
  if (pool.helperCount > 0 && pool.ahead == nullptr) pool.ahead.reset(new (std::nothrow) Helper);
  if (left != MAP_FAILED) munmap(left, kAddressSpaceLeft);
  if (error != 0) {
    LogLine("zanthe: the search runs on %d of the %d threads asked for: %s", SearchThreadCount(),
            threads, std::strerror(error));
  }
}

void SetThreadCreate(ThreadCreate create) {
  HelperPool& pool = Pool();
  pool.createThread = create;
}

void ForgetSubtrees() {
  ClearSubtreeTable(searchThreads.table);
}

int SearchThreadCount() {
  return searchThreads.pool != nullptr ? searchThreads.pool->helperCount + 1 : 1;
}

ThreadCount ThreadsForUsableCpus() {
  const UsableCpus usable = CpusThisProcessMayUse();
  ThreadCount count;
  count.threads = usable.cpus > kMaxSearchThreads ? kMaxSearchThreads : usable.cpus;
  count.reason = usable.limit == CpuLimit::kQuota ? ThreadReason::kCpuQuota : ThreadReason::kCpus;
  return count;
}

ThreadCount ThreadsFromEnvironment() {
  const char* text = std::getenv("ZANTHE_THREADS");
  if (text == nullptr || *text == '\0') return ThreadsForUsableCpus();
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(text, &end, 10);
  if (end != text && *end == '\0' && errno == 0 && n >= 1 && n <= kMaxSearchThreads)
    return ThreadCount{static_cast<int>(n), ThreadReason::kEnvironment};
  const ThreadCount count = ThreadsForUsableCpus();
  LogLine(
      "zanthe: ZANTHE_THREADS \"%.40s\" is not a whole number from 1 to %d: the search runs "
      "on %d (%s)",
      text, kMaxSearchThreads, count.threads, ThreadReasonText(count.reason));
  return count;
}

const char* ThreadReasonText(ThreadReason reason) {
  switch (reason) {
    case ThreadReason::kOption:
      return "--threads";
    case ThreadReason::kEnvironment:
      return "ZANTHE_THREADS";
    case ThreadReason::kCpus:
      return "the CPUs this process may use";
    case ThreadReason::kCpuQuota:
      return "the CPU quota of its control group";
  }
  return "";
}

void SetSharingThreshold(uint64_t evals) {
  HelperPool& pool = Pool();
  pool.sharingThreshold = evals;
}

void SetWaitsForQueuedMoves(bool wait) {
  HelperPool& pool = Pool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  pool.waitForQueued = wait;
}

uint64_t SharingThreshold() {
  HelperPool& pool = Pool();
  return pool.sharingThreshold;
}

bool SharingAfter(uint64_t previousIterationEvals) {
  const HelperPool* pool = searchThreads.pool;
  if (pool == nullptr || pool->helperCount == 0) return false;
  // A single helper takes at most half of an iteration, for the same cost of waking as many:
  // on the empty 6 x 6 board at level 5 the last iteration, 83,131 leaves after 78,745, took
  // 0.3 ms, and two threads sharing it were slower than one.
  const uint64_t least = pool->sharingThreshold;
  const uint64_t threshold = pool->helperCount == 1 && least <= UINT64_MAX / 2 ? least * 2 : least;
  return previousIterationEvals >= threshold;
}

namespace {

// Keeps the helpers off the processor the game's thread is on, as each iteration begins. Woken
// while the machine is busy, a helper can otherwise be put on the game's thread's processor, and
// the two then share it for the whole search: each busy, neither is moved.
void KeepHelpersOffGameCpu(HelperPool& pool) {
  const int cpu = CurrentCpu();
  if (cpu == pool.offCpu) return;
  pool.offCpu = cpu;
  for (int i = 0; i < pool.helperCount; ++i) (void)RunOffCpu(pool.helpers[i]->thread, cpu);
}

}  // namespace

void BeginSharing(const SharedNode& node) {
  HelperPool& pool = Pool();
  if (node.ply == 1) KeepHelpersOffGameCpu(pool);
  std::lock_guard<std::mutex> lock(pool.mutex);
  SharingPly& sharing = pool.sharing[node.ply];
  sharing.node = node;
  sharing.at = 0;
  // A helper still on a move of a search that was left by an exception finds its ticket gone.
  for (Slot& s : sharing.slots) {
    s.ticket.fetch_add(1, std::memory_order_relaxed);
    s.state = SlotState::kFree;
  }
}

void ShareLaterMoves(int ply, int index, uint64_t later, int alpha) {
  HelperPool& pool = Pool();
  bool queued = false;
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    SharingPly& sharing = pool.sharing[ply];
    sharing.at = index;
    for (int i = index + 1; later != 0 && i <= kMaxMoves; ++i) {
      const int bit = std::countr_zero(later);
      later &= later - 1;
      Slot& s = sharing.slots[i];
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
  HelperPool& pool = Pool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  Slot& s = pool.sharing[ply].slots[index];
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

void WaitForChild(int ply, int index, bool (*wouldAct)()) {
  HelperPool& pool = Pool();
  std::unique_lock<std::mutex> lock(pool.mutex);
  SharingPly& sharing = pool.sharing[ply];
  const auto settled = [&] {
    const SlotState state = sharing.slots[index].state;
    return state == SlotState::kDone || state == SlotState::kFree;
  };
  if (settled()) return;
  if (pool.ahead == nullptr) {
    pool.done.wait_for(lock, std::chrono::milliseconds(2), settled);
    return;
  }
  // Rather than wait, the game's thread searches the first later move still queued, which the
  // node reaches soonest; with none, the move waited for, beside the helper: a helper slowed
  // down (its processor shared with another program) then holds nothing up, and the second
  // search of a move, behind the first, finds much of its subtree in the table. It stops once
  // the move waited for is in: the node goes on, and the subtrees searched stay in the table.
  int move = index;
  for (int i = index + 1; i <= kMaxMoves; ++i) {
    if (sharing.slots[i].state == SlotState::kQueued) {
      move = i;
      break;
    }
  }
  const SearchWork own = helperWork;
  Helper& h = *pool.ahead;
  const std::atomic<uint32_t>& awaited = sharing.slots[index].ticket;
  helperWork = SearchWork{&h.search,
                          &h.plies,
                          nullptr,
                          0,
                          &h.result.polls,
                          &awaited,
                          awaited.load(std::memory_order_relaxed),
                          wouldAct};
  RunPicked(h, lock, ply, move, move == index);
  helperWork = own;
  const bool requeued = sharing.slots[move].state == SlotState::kQueued;
  lock.unlock();
  if (requeued) pool.work.notify_one();
}

void DropChild(int ply, int index) {
  HelperPool& pool = Pool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  Slot& s = pool.sharing[ply].slots[index];
  s.ticket.fetch_add(1, std::memory_order_relaxed);
  s.state = SlotState::kFree;
}

void EndSharing(int ply) {
  HelperPool& pool = Pool();
  std::unique_lock<std::mutex> lock(pool.mutex);
  SharingPly& sharing = pool.sharing[ply];
  for (Slot& s : sharing.slots) {
    s.ticket.fetch_add(1, std::memory_order_relaxed);
    s.state = SlotState::kFree;
  }
  pool.done.wait(lock, [&] { return sharing.running == 0; });
}

void NoteChildTaken(int ply) {
  ++Pool().childrenTaken[ply];
}

uint64_t ChildrenTaken(int ply) {
  return searchThreads.pool != nullptr ? searchThreads.pool->childrenTaken[ply] : 0;
}

}  // namespace zanthe
