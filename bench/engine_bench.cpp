// Evaluations per second over the bench suite: the fast engine as the game runs it (key poll
// and counter on the null host), the same search with poll and counter stubbed out, and the
// reference engine of the tests. A summary after the runs gives the speed ratio of the fast
// engine to the reference and the share of search time the poll and the counter take, from the
// best repetition of each (run with --benchmark_repetitions=N on a busy machine).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "computer/bench_suite.h"
#include "computer/computer_player.h"
#include "computer/position_setup.h"
#include "computer/search_core.h"
#include "computer/search_keys.h"
#include "game/game_context.h"
#include "platform/null_host.h"
#include "platform/platform.h"
#include "reference_engine.h"

namespace zanthe {
namespace {

// The search with nothing around it: no key poll, no counter, no best-move lines.
struct StubbedHooks {
  static void DiscardKeys() {}
  static void Cleared() {}
  static void Poll() {}
  static void Evaluated() {}
  static void EvaluatedUnseen() {}
  static void Finished() {}
  static void Committed() {}
};

// The search with only one of the two: the key poll, or the counter.
struct PollOnlyHooks : StubbedHooks {
  static void Poll() { PollSearchKeysNow(); }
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

void StartPlatform() {
  static bool started = false;
  if (started) return;
  PlatformStart(NullHost(), "");
  ctx.playerType[1] = ctx.playerType[2] = kCmp;
  started = true;
}

using Clock = std::chrono::steady_clock;

// Runs every case of the suite once with `search`; returns the evaluations, adds the seconds
// spent searching.
template <class Search>
uint64_t RunSuite(Search search, double& seconds) {
  uint64_t evals = 0;
  for (const BenchCase& c : BenchSuite()) {
    SetUpBenchCase(c);
    const Clock::time_point start = Clock::now();
    evals += search(c);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  return evals;
}

template <class Search>
void Measure(benchmark::State& state, Search search, double& rate) {
  StartPlatform();
  uint64_t evals = 0;
  double seconds = 0;
  for (auto _ : state) evals += RunSuite(search, seconds);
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
        SearchForMove(ctx.gameBoard);
        ChooseFallbackMove();
        return ctx.search.evalCount;
      },
      rateGame);
}

template <class Hooks>
uint64_t SearchWith(const BenchCase&) {
  ctx.search.abortSearch = false;
  ctx.bestMove.kind = 0;
  LoadGameIntoPlies(ctx.gameBoard, ctx.sideToMove);
  RunSearch<Hooks>();
  ChooseFallbackMove();
  return ctx.search.evalCount;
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

void ReferenceSearch(benchmark::State& state) {
  // The reference's positions are replayed by the reference itself.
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
  Measure(
      state,
      [](const BenchCase& c) {
        const size_t i = static_cast<size_t>(&c - BenchSuite().data());
        return reference::Decide(games[i], c.level).evals;
      },
      rateReference);
}

BENCHMARK(GameSearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(StubbedSearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PollOnlySearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(CounterOnlySearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ReferenceSearch)->Unit(benchmark::kMillisecond)->Iterations(1);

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
  if (rateGame > 0 && rateStubbed > 0)
    std::printf("key poll and counter: %.2f%% of search time\n",
                100.0 * (1.0 - rateGame / rateStubbed));
  if (ratePollOnly > 0 && rateStubbed > 0)
    std::printf("  key poll alone: %.2f%%\n", 100.0 * (1.0 - ratePollOnly / rateStubbed));
  if (rateCounterOnly > 0 && rateStubbed > 0)
    std::printf("  counter alone: %.2f%%\n", 100.0 * (1.0 - rateCounterOnly / rateStubbed));
  return 0;
}
