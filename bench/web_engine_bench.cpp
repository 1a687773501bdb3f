// The engine benchmark in a web page: the fixed positions of `zanthe-engine bench`, decided by
// the search as the game's page runs it (WebAssembly with ASYNCIFY, on the page's main thread,
// its key polls giving the browser a turn through the web host), to compare with the native
// tool. Prints the tool's lines to the console; the page shows the last one.
#include <cstdint>
#include <cstdio>

#include "computer/bench_suite.h"
#include "computer/computer_player.h"
#include "computer/parallel_search.h"
#include "game/game_context.h"
#include "hosts/web/web_host.h"
#include "interface/computer_turn.h"
#include "platform/host_clock.h"
#include "platform/platform.h"

int main() {
  using namespace zanthe;
  SetSearchThreads(1);
  Host host;
  StartWebHost(host);
  PlatformStart(host, "");
  ctx.settings.playerType[kWhite] = ctx.settings.playerType[kBlack] = kCmp;
  ctx.settings.soundOn = false;
  ctx.settings.traceMode = 0;
  uint64_t total = 0;
  double seconds = 0;
  for (const BenchCase& c : BenchSuite()) {
    if (!SetUpBenchCase(c)) return 1;
    const double start = MonotonicNow();
    BeginSearch(ctx.gameBoard);
    SearchResult result = SearchBestMove();
    if (!result.move.IsPlacement()) result.move = FallbackMove(ctx.gameBoard);
    const double t = MonotonicNow() - start;
    seconds += t;
    total += result.evals;
    std::printf("size %d pieces %2d level %d -> %d,%d evals %10llu %8.4f s\n", c.size, c.pieces,
                c.level, result.move.row, result.move.col,
                static_cast<unsigned long long>(result.evals), t);
  }
  std::printf("bench: %llu evaluations in %.3f s, %.0f evaluations per second, 1 thread\n",
              static_cast<unsigned long long>(total), seconds,
              seconds > 0 ? static_cast<double>(total) / seconds : 0.0);
  return 0;
}
