// zanthe-engine: the computer player without a screen. "analyse" decides one position and
// prints the decision as a line of JSON; "bench" runs the fixed benchmark positions.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "computer/bench_suite.h"
#include "computer/computer_player.h"
#include "computer/position_setup.h"
#include "game/game_context.h"
#include "platform/null_host.h"
#include "platform/platform.h"

namespace zanthe {
namespace {

constexpr int kBadInput = 2;

[[noreturn]] void Fail(const char* message) {
  std::fprintf(stderr, "zanthe-engine: %s\n", message);
  std::exit(kBadInput);
}

void Usage() {
  std::fprintf(stderr,
               "zanthe-engine: usage: zanthe-engine analyse --size N --pieces L --level K "
               "[--moves \"r,c ...\"] | zanthe-engine bench\n");
}

bool ParseInt(const char* text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < -100000 || v > 100000) return false;
  value = static_cast<int>(v);
  return true;
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The computer's decision for the side to move, as ComputerMove makes it, without waits, draw
// offers or screen. Returns the seconds it took.
double Decide() {
  const double start = Now();
  SearchForMove(ctx.gameBoard);
  ChooseFallbackMove();
  return Now() - start;
}

void Start() {
  PlatformStart(NullHost(), "");
  ctx.playerType[1] = ctx.playerType[2] = kCmp;
  ctx.soundOn = false;
  ctx.traceMode = 0;
}

int Analyse(int argc, char** argv) {
  int size = 0, pieces = 0, level = 0;
  bool haveSize = false, havePieces = false, haveLevel = false;
  const char* moves = "";
  for (int i = 2; i < argc; i += 2) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) {
      static char message[96];
      std::snprintf(message, sizeof message, "option %.40s needs a value", argv[i]);
      Fail(message);
    }
    const char* value = argv[i + 1];
    if (option == "--size") {
      if (!ParseInt(value, size)) Fail("--size needs a whole number");
      haveSize = true;
    } else if (option == "--pieces") {
      if (!ParseInt(value, pieces)) Fail("--pieces needs a whole number");
      havePieces = true;
    } else if (option == "--level") {
      if (!ParseInt(value, level)) Fail("--level needs a whole number");
      haveLevel = true;
    } else if (option == "--moves") {
      moves = value;
    } else {
      static char message[96];
      std::snprintf(message, sizeof message, "unknown option %.40s", argv[i]);
      Fail(message);
    }
  }
  if (!haveSize || !havePieces || !haveLevel) Fail("analyse needs --size, --pieces and --level");
  if (size < 3 || size > 6) Fail("--size must be 3 to 6");
  if (pieces < LowestStoneLimit(size) || pieces > HighestStoneLimit(size)) {
    static char message[96];
    std::snprintf(message, sizeof message, "--pieces must be %d to %d on a board of size %d",
                  LowestStoneLimit(size), HighestStoneLimit(size), size);
    Fail(message);
  }
  if (level < 1 || level > 9) Fail("--level must be 1 to 9");

  Start();
  StartEmptyGame(size, pieces);
  ctx.level = static_cast<int16_t>(level);
  SetupError error;
  if (!PlayMoveList(moves, error)) {
    static char message[128];
    std::snprintf(message, sizeof message, "%.*s", error.size(), error.view().data());
    Fail(message);
  }

  const double seconds = Decide();
  const Move& m = ctx.bestMove;
  if (m.kind > 0) {
    std::printf("{\"move\":\"%d,%d\",", m.row, m.col);
  } else {
    std::printf("{\"move\":null,");
  }
  std::printf("\"score\":%d,\"rootBest\":%d,\"evals\":%llu,\"iterations\":%d,\"seconds\":%.6f}\n",
              m.score, RootBest(), static_cast<unsigned long long>(ctx.search.evalCount),
              ctx.search.iterations, seconds);
  return 0;
}

int Bench() {
  Start();
  uint64_t total = 0;
  double seconds = 0;
  for (const BenchCase& c : BenchSuite()) {
    if (!SetUpBenchCase(c)) Fail("a benchmark position is not a position to decide");
    const double t = Decide();
    seconds += t;
    total += ctx.search.evalCount;
    char quoted[96];
    std::snprintf(quoted, sizeof quoted, "\"%s\"", c.moves);
    std::printf("size %d pieces %2d level %d moves %-44s -> %d,%d score %6d evals %10llu %8.4f s\n",
                c.size, c.pieces, c.level, quoted, ctx.bestMove.row, ctx.bestMove.col,
                ctx.bestMove.score, static_cast<unsigned long long>(ctx.search.evalCount), t);
  }
  std::printf("bench: %llu evaluations in %.3f s, %.0f evaluations per second\n",
              static_cast<unsigned long long>(total), seconds,
              seconds > 0 ? static_cast<double>(total) / seconds : 0.0);
  return 0;
}

}  // namespace
}  // namespace zanthe

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "analyse") == 0) return zanthe::Analyse(argc, argv);
  if (argc == 2 && std::strcmp(argv[1], "bench") == 0) return zanthe::Bench();
  zanthe::Usage();
  return zanthe::kBadInput;
}
