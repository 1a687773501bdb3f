// Evaluations per second over the bench suite: the fast engine as the game runs it (key poll
// and counter on the null host), the same search with poll and counter stubbed out, and the
// reference engine of the tests. A summary after the runs gives the speed ratio of the fast
// engine to the reference and the share of search time the poll and the counter take, from the
// best repetition of each (run with --benchmark_repetitions=N on a busy machine).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "computer/bench_suite.h"
#include "computer/computer_player.h"
#include "computer/parallel_search.h"
#include "computer/position_setup.h"
#include "computer/search_core.h"
#include "computer/search_hooks.h"
#include "game/game_context.h"
#include "hosts/null/null_host.h"
#include "interface/computer_turn.h"
#include "interface/search_keys.h"
#include "interface/thinking_display.h"
#include "platform/platform.h"
#include "reference_engine.h"

namespace zanthe {
namespace {

// The search with nothing around it: no key poll, no counter, no best-move lines. No poll can
// act, so the search leaves out those it may, as the game's does while no key waits.
struct StubbedHooks : ScreenlessHooks {};

// The search with only one of the two: the key poll, or the counter.
struct PollOnlyHooks : StubbedHooks {
  static void Poll() { PollSearchKeysNow(); }
  static bool PollsWouldAct(int /*polls*/) {
    return ctx.match.quitRequested || ctx.settings.traceMode != 0 || KeysWaiting();
  }
  static bool PollsCanBeSkipped(int polls) {
    return !ctx.match.quitRequested && ctx.settings.traceMode == 0 && !KeysWaitingAfter(polls);
  }
};
struct CounterOnlyHooks : StubbedHooks {
  static void Evaluated() {
    if (!ctx.search.countPending) ShowEvalCount();
  }
  static void Poll() { Evaluated(); }
  static void Committed() { Evaluated(); }
  static void Finished() { Evaluated(); }
};

double rateGame = 0;
double rateStubbed = 0;
double ratePollOnly = 0;
double rateCounterOnly = 0;
double rateReference = 0;
// Per board size, the best rate of the game search and of the reference.
double sizeRateGame[7] = {};
double sizeRateReference[7] = {};

void StartPlatform() {
  static bool started = false;
  if (started) return;
  PlatformStart(NullHost(), "");
  ctx.settings.playerType[1] = ctx.settings.playerType[2] = kCmp;
  started = true;
}

using Clock = std::chrono::steady_clock;

// Runs every case of the suite once with `search`, from empty subtree tables as
// `zanthe-engine bench` does (a repetition must not find the one before it in them); returns the
// evaluations, adds the seconds spent searching, in all and per board size.
template <class Search>
uint64_t RunSuite(Search search, double& seconds, uint64_t sizeEvals[7], double sizeSeconds[7]) {
  ForgetSubtrees();
  uint64_t evals = 0;
  for (const BenchCase& c : BenchSuite()) {
    SetUpBenchCase(c);
    const Clock::time_point start = Clock::now();
    const uint64_t n = search(c);
    const double t = std::chrono::duration<double>(Clock::now() - start).count();
    evals += n;
    seconds += t;
    sizeEvals[c.size] += n;
    sizeSeconds[c.size] += t;
  }
  return evals;
}

template <class Search>
void Measure(benchmark::State& state, Search search, double& rate, double* sizeRate = nullptr) {
  StartPlatform();
  uint64_t evals = 0;
  double seconds = 0;
  uint64_t sizeEvals[7] = {};
  double sizeSeconds[7] = {};
  for (auto _ : state) evals += RunSuite(search, seconds, sizeEvals, sizeSeconds);
  for (int n = 3; sizeRate != nullptr && n <= 6; ++n) {
    const double r = sizeSeconds[n] > 0 ? static_cast<double>(sizeEvals[n]) / sizeSeconds[n] : 0;
    if (r > sizeRate[n]) sizeRate[n] = r;
  }
  const double measured = seconds > 0 ? static_cast<double>(evals) / seconds : 0;
  // The best of the repetitions: on a shared machine the others are slowed by other work.
  if (measured > rate) rate = measured;
  state.counters["evals_per_second"] = measured;
  state.counters["evals"] = static_cast<double>(evals);
}

void GameSearch(benchmark::State& state) {
  Measure(
      state,
      [](const BenchCase&) {
        BeginSearch(ctx.gameBoard);
        return SearchBestMove().evals;
      },
      rateGame, sizeRateGame);
}

template <class Hooks>
uint64_t SearchWith(const BenchCase&) {
  BeginSearch(ctx.gameBoard);
  return RunSearch<Hooks>().evals;
}

void StubbedSearch(benchmark::State& state) {
  Measure(state, SearchWith<StubbedHooks>, rateStubbed);
}

void PollOnlySearch(benchmark::State& state) {
  Measure(state, SearchWith<PollOnlyHooks>, ratePollOnly);
}

void CounterOnlySearch(benchmark::State& state) {
  Measure(state, SearchWith<CounterOnlyHooks>, rateCounterOnly);
}

// The suite's positions for the reference, replayed by the reference itself.
const std::vector<reference::Game>& ReferenceGames() {
  static std::vector<reference::Game> games;
  if (games.empty()) {
    for (const BenchCase& c : BenchSuite()) {
      reference::Game g = reference::NewGame(c.size, c.pieces);
      SetUpBenchCase(c);
      const char* p = c.moves;
      while (*p != '\0') {
        while (*p == ' ') ++p;
        if (*p == '\0') break;
        int r = 0, col = 0, used = 0;
        std::sscanf(p, "%d,%d%n", &r, &col, &used);
        reference::Play(g, r, col);
        p += used;
      }
      games.push_back(g);
    }
  }
  return games;
}

void ReferenceSearch(benchmark::State& state) {
  Measure(
      state,
      [](const BenchCase& c) {
        const size_t i = static_cast<size_t>(&c - BenchSuite().data());
        return reference::Decide(ReferenceGames()[i], c.level).evals;
      },
      rateReference, sizeRateReference);
}

// One round of the fast engine as the game runs it on the suite's positions of one board size:
// its seconds of search, its evaluations in `evals`.
double FastRound(int size, uint64_t& evals) {
  double seconds = 0;
  evals = 0;
  for (const BenchCase& c : BenchSuite()) {
    if (c.size != size) continue;
    SetUpBenchCase(c);
    const Clock::time_point start = Clock::now();
    BeginSearch(ctx.gameBoard);
    evals += SearchBestMove().evals;
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  return seconds;
}

// The fast engine as the game runs it against the reference on the suite's positions of one
// board size, in turns, round after round, so that both meet the machine as it is at that
// moment: the ratio of the best round of each (the evaluations are the same).
void SizeRatio(benchmark::State& state) {
  StartPlatform();
  const int size = static_cast<int>(state.range(0));
  const std::vector<reference::Game>& games = ReferenceGames();
  double bestFast = 0;
  double bestReference = 0;
  uint64_t evals = 0;
  for (auto _ : state) {
    double ref = 0;
    ForgetSubtrees();
    const double fast = FastRound(size, evals);
    for (const BenchCase& c : BenchSuite()) {
      if (c.size != size) continue;
      const size_t i = static_cast<size_t>(&c - BenchSuite().data());
      const Clock::time_point start = Clock::now();
      benchmark::DoNotOptimize(reference::Decide(games[i], c.level).evals);
      ref += std::chrono::duration<double>(Clock::now() - start).count();
    }
    if (bestFast == 0 || fast < bestFast) bestFast = fast;
    if (bestReference == 0 || ref < bestReference) bestReference = ref;
  }
  state.counters["evals"] = static_cast<double>(evals);
  state.counters["fast_ms"] = 1000 * bestFast;
  state.counters["reference_ms"] = 1000 * bestReference;
  state.counters["ratio"] = bestFast > 0 ? bestReference / bestFast : 0;
}

// The fast engine alone on the suite's positions of one board size, round after round, with the
// best round kept: between SizeRatio's rounds the reference's runs leave the caches cold.
void FastSuite(benchmark::State& state) {
  StartPlatform();
  const int size = static_cast<int>(state.range(0));
  double best = 0;
  uint64_t evals = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ForgetSubtrees();
    state.ResumeTiming();
    const double round = FastRound(size, evals);
    if (best == 0 || round < best) best = round;
  }
  state.counters["evals"] = static_cast<double>(evals);
  state.counters["fast_ms"] = 1000 * best;
}

// A level-9 move on the empty board of the given size, through the game's decision path, with
// the given number of search threads (0: the default, one for each CPU the process may use).
void Level9EmptyBoard(benchmark::State& state) {
  StartPlatform();
  const int size = static_cast<int>(state.range(0));
  const int threads =
      state.range(1) > 0 ? static_cast<int>(state.range(1)) : ThreadsFromEnvironment().threads;
  SetSearchThreads(threads);
  uint64_t evals = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ForgetSubtrees();  // each repetition searches as the first would
    state.ResumeTiming();
    StartEmptyGame(size, size);
    ctx.settings.level = 9;
    BeginSearch(ctx.gameBoard);
    evals = SearchBestMove().evals;
  }
  SetSearchThreads(1);
  state.counters["threads"] = threads;
  state.counters["evals"] = static_cast<double>(evals);
}

// A stop raised by another thread at a chosen moment, seen by the key poll as an Esc typed then
// would be; the hooks also tell the shared root that a poll would act.
std::atomic<bool> stopRaised{false};
struct StopHooks : StubbedHooks {
  static void Poll() {
    if (!stopRaised.load(std::memory_order_relaxed)) return;
    ctx.search.abortReason = StopReason::kStopped;
    ctx.search.abortSearch = true;
  }
  static bool PollsWouldAct(int) { return stopRaised.load(std::memory_order_relaxed); }
  static bool PollsCanBeSkipped(int) { return !stopRaised.load(std::memory_order_relaxed); }
};

// How long a level-9 search on the empty 6 x 6 board takes to stop after the stop is raised, at
// moments from 0.05 to 1.2 s into the search (every depth up to the last iteration), with the
// given number of threads (0: the default threads). Reports the worst and the mean.
void StopLatency(benchmark::State& state) {
  StartPlatform();
  const int threads =
      state.range(0) > 0 ? static_cast<int>(state.range(0)) : ThreadsFromEnvironment().threads;
  SetSearchThreads(threads);
  double worst = 0;
  double sum = 0;
  int stops = 0;
  for (auto _ : state) {
    for (const double delay : {0.05, 0.15, 0.3, 0.5, 0.7, 0.9, 1.2}) {
      ForgetSubtrees();
      StartEmptyGame(6, 6);
      ctx.settings.level = 9;
      stopRaised = false;
      BeginSearch(ctx.gameBoard);
      const Clock::time_point start = Clock::now();
      Clock::time_point raisedAt = start;
      std::thread raiser([&] {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(delay));
        raisedAt = Clock::now();
        stopRaised = true;
      });
      RunSearch<StopHooks>();
      const Clock::time_point stoppedAt = Clock::now();
      raiser.join();
      if (!ctx.search.abortSearch) continue;  // the search ended before the stop
      const double latency = std::chrono::duration<double>(stoppedAt - raisedAt).count();
      worst = latency > worst ? latency : worst;
      sum += latency;
      ++stops;
    }
  }
  SetSearchThreads(1);
  stopRaised = false;
  state.counters["threads"] = threads;
  state.counters["stops"] = stops;
  state.counters["worst_ms"] = 1000 * worst;
  state.counters["mean_ms"] = stops > 0 ? 1000 * sum / stops : 0;
}

BENCHMARK(StopLatency)->ArgName("threads")->Arg(1)->Arg(2)->Arg(0)->Iterations(3)->UseRealTime();
BENCHMARK(Level9EmptyBoard)
    ->ArgNames({"size", "threads"})
    ->Args({5, 1})
    ->Args({5, 0})
    ->Args({6, 1})
    ->Args({6, 0})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(GameSearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(StubbedSearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PollOnlySearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(CounterOnlySearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ReferenceSearch)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SizeRatio)->ArgName("size")->Arg(3)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(SizeRatio)->ArgName("size")->Arg(4)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(FastSuite)->ArgName("size")->Arg(3)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zanthe

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  using zanthe::rateGame, zanthe::rateStubbed, zanthe::rateReference, zanthe::ratePollOnly,
      zanthe::rateCounterOnly;
  if (rateGame > 0 && rateReference > 0)
    std::printf("fast engine / reference: %.1f times the evaluations per second\n",
                rateGame / rateReference);
  for (int n = 3; n <= 6; ++n) {
    if (zanthe::sizeRateGame[n] > 0 && zanthe::sizeRateReference[n] > 0)
      std::printf("  on %d x %d: %.1f times\n", n, n,
                  zanthe::sizeRateGame[n] / zanthe::sizeRateReference[n]);
  }
  if (rateGame > 0 && rateStubbed > 0)
    std::printf("key poll and counter: %.2f%% of search time\n",
                100.0 * (1.0 - rateGame / rateStubbed));
  if (ratePollOnly > 0 && rateStubbed > 0)
    std::printf("  key poll alone: %.2f%%\n", 100.0 * (1.0 - ratePollOnly / rateStubbed));
  if (rateCounterOnly > 0 && rateStubbed > 0)
    std::printf("  counter alone: %.2f%%\n", 100.0 * (1.0 - rateCounterOnly / rateStubbed));
  return 0;
}
