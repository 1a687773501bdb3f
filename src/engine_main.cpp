// zanthe-engine: the computer player without a screen. "analyse" decides one position and
// prints the decision as a line of JSON; "bench" runs the fixed benchmark positions.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "computer/bench_suite.h"
#include "computer/computer_player.h"
#include "computer/parallel_search.h"
#include "computer/position_setup.h"
#include "game/game_context.h"
#include "hosts/null/null_host.h"
#include "platform/platform.h"

namespace zanthe {
namespace {

constexpr int kBadInput = 2;

constexpr const char* kUsage =
    "Usage: zanthe-engine analyse --size N --pieces L --level K [--moves \"r,c ...\"]\n"
    "                             [--threads T]\n"
    "       zanthe-engine bench [--threads T]\n"
    "       zanthe-engine --help | --version\n"
    "\n"
    "The computer player of ZANTHE without a screen.\n"
    "  analyse  replays the moves from the empty board (WHITE first, row 1 WHITE's\n"
    "           home row) and prints the computer's move as one line of JSON\n"
    "  bench    decides the fixed benchmark positions, prints evaluations and time\n"
    "Options of analyse, each once; a value follows as the next word or after \"=\":\n"
    "  --size N     board of N by N squares, 3 to 6\n"
    "  --pieces L   piece limit, N up to 3, 7, 11 or 17 for N = 3, 4, 5, 6\n"
    "  --level K    computer level, 1 to 9 (it looks K + 1 placements ahead)\n"
    "  --moves M    the moves played so far, row,column pairs separated by blanks\n"
    "Option of both:\n"
    "  --threads T  search threads, 1 to 256 (default: ZANTHE_THREADS, or one for\n"
    "               each CPU the process may use); the results are the same for every T\n"
    "Bad input prints one line on standard error and exits with status 2.\n";

// Appends text to out, control characters and backslashes written as escapes, so that a
// message built from the user's words is always one line.
void AppendEscaped(std::string_view text, char* out, size_t& used, size_t capacity) {
  for (const char ch : text) {
    char piece[8];
    const auto byte = static_cast<unsigned char>(ch);
    if (byte == '\\') {
      std::snprintf(piece, sizeof piece, "\\\\");
    } else if (byte < 0x20 || byte == 0x7f) {
      std::snprintf(piece, sizeof piece, "\\x%02x", byte);
    } else {
      piece[0] = ch;
      piece[1] = '\0';
    }
    const size_t length = std::strlen(piece);
    if (used + length + 1 > capacity) break;
    std::memcpy(out + used, piece, length);
    used += length;
  }
  out[used] = '\0';
}

// Prints "zanthe-engine: " and the message on one line of standard error and exits with 2.
[[noreturn]] void Fail(std::string_view message) {
  char line[512];
  size_t used = 0;
  AppendEscaped(message, line, used, sizeof line);
  std::fprintf(stderr, "zanthe-engine: %s\n", line);
  std::exit(kBadInput);
}

// A user's word quoted for a message, cut to its first 40 characters.
struct Quoted {
  char text[64];
  explicit Quoted(std::string_view word) {
    const bool cut = word.size() > 40;
    std::snprintf(text, sizeof text, "\"%.*s%s\"", static_cast<int>(cut ? 40 : word.size()),
                  word.data(), cut ? "..." : "");
  }
};

[[noreturn]] void FailFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void FailFormatted(const char* format, ...) {
  char message[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  Fail(message);
}

// What the command line asks for.
struct EngineArgs {
  int size = 0;
  int pieces = 0;
  int level = 0;
  const char* moves = "";
  int threads = 0;  // 0: ZANTHE_THREADS or a thread for each CPU the process may use
};

enum CommandBit : unsigned { kAnalyse = 1, kBench = 2 };

// The options: each sets a whole number in a range or a text of EngineArgs, for the commands
// in its mask. Adding an option is one entry here and a field above.
struct OptionSpec {
  std::string_view name;
  int EngineArgs::*number;        // a whole number from lo to hi, or
  const char* EngineArgs::*text;  // a text taken as it is
  int lo;
  int hi;
  unsigned commands;
  bool required;
};

constexpr OptionSpec kOptions[] = {
    {"--size", &EngineArgs::size, nullptr, 3, 6, kAnalyse, true},
    {"--pieces", &EngineArgs::pieces, nullptr, 3, 17, kAnalyse, true},
    {"--level", &EngineArgs::level, nullptr, 1, 9, kAnalyse, true},
    {"--moves", nullptr, &EngineArgs::moves, 0, 0, kAnalyse, false},
    {"--threads", &EngineArgs::threads, nullptr, 1, 256, kAnalyse | kBench, false},
};
constexpr size_t kOptionCount = sizeof kOptions / sizeof kOptions[0];

enum class WholeNumber : uint8_t { kOk, kNotANumber, kOutOfRange };

// An optional sign and decimal digits, nothing else; a number of any length is read, so that a
// huge one is out of range rather than not a number.
WholeNumber ReadWholeNumber(std::string_view text, int lo, int hi, int& value) {
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  if (at == text.size()) return WholeNumber::kNotANumber;
  long long magnitude = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return WholeNumber::kNotANumber;
    if (magnitude < 1000000000) magnitude = magnitude * 10 + (text[at] - '0');
  }
  const long long v = negative ? -magnitude : magnitude;
  if (v < lo || v > hi) return WholeNumber::kOutOfRange;
  value = static_cast<int>(v);
  return WholeNumber::kOk;
}

// The status to end with once the output is written: 0, or 1 with a line on stderr when
// standard output could not take all of it (a full disk, a file-size limit).
int OutputStatus() {
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  const int error = errno;
  std::fprintf(stderr, "zanthe-engine: could not write the output: %s\n", std::strerror(error));
  return 1;
}

const char* CommandName(unsigned command) {
  return command == kAnalyse ? "analyse" : "bench";
}

[[noreturn]] void PrintUsageAndExit() {
  std::fputs(kUsage, stdout);
  std::exit(OutputStatus());
}

[[noreturn]] void PrintVersionAndExit() {
  std::printf("zanthe-engine %s\n", ZANTHE_VERSION);
  std::exit(OutputStatus());
}

// Reads the options after the command word; any fault ends the program with one line.
EngineArgs ParseOptions(unsigned command, int argc, char** argv) {
  EngineArgs args;
  bool given[kOptionCount] = {};
  for (int i = 2; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--help") PrintUsageAndExit();
    if (word == "--version") PrintVersionAndExit();
    if (word.substr(0, 2) != "--") FailFormatted("unexpected argument %s", Quoted(word).text);
    const size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    size_t k = 0;
    while (k < kOptionCount && kOptions[k].name != name) ++k;
    if (k == kOptionCount || (kOptions[k].commands & command) == 0)
      FailFormatted("unknown option %s for %s", Quoted(name).text, CommandName(command));
    const OptionSpec& option = kOptions[k];
    if (given[k]) FailFormatted("%s given twice", std::string(name).c_str());
    given[k] = true;
    const char* value = nullptr;
    if (equals != std::string_view::npos) {
      value = argv[i] + equals + 1;
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      FailFormatted("%s needs a value", argv[i]);
    }
    if (option.text != nullptr) {
      args.*option.text = value;
      continue;
    }
    switch (ReadWholeNumber(value, option.lo, option.hi, args.*option.number)) {
      case WholeNumber::kOk:
        break;
      case WholeNumber::kNotANumber:
        FailFormatted("%.*s %s is not a whole number", static_cast<int>(name.size()), name.data(),
                      Quoted(value).text);
      case WholeNumber::kOutOfRange:
        FailFormatted("%.*s %s is out of range (%d to %d)", static_cast<int>(name.size()),
                      name.data(), Quoted(value).text, option.lo, option.hi);
    }
  }
  for (size_t k = 0; k < kOptionCount; ++k) {
    if (kOptions[k].required && (kOptions[k].commands & command) != 0 && !given[k]) {
      FailFormatted("%s needs %.*s", CommandName(command),
                    static_cast<int>(kOptions[k].name.size()), kOptions[k].name.data());
    }
  }
  return args;
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The computer's decision for the side to move, as ComputerMove makes it, without waits, draw
// offers or screen, and the seconds it took.
SearchResult Decide(double& seconds) {
  const double start = Now();
  const SearchResult result = SearchScreenless(ctx.gameBoard);
  seconds = Now() - start;
  return result;
}

// The search threads asked for: --threads, else ZANTHE_THREADS (a bad value is bad input),
// else one for each CPU the process may use.
ThreadCount ThreadsAsked(const EngineArgs& args) {
  if (args.threads > 0) return ThreadCount{args.threads, ThreadReason::kOption};
  const char* text = std::getenv("ZANTHE_THREADS");
  if (text == nullptr || *text == '\0') return ThreadsForUsableCpus();
  ThreadCount count{0, ThreadReason::kEnvironment};
  const WholeNumber read = ReadWholeNumber(text, 1, kMaxSearchThreads, count.threads);
  if (read == WholeNumber::kOk) return count;
  char message[128];
  std::snprintf(
      message, sizeof message, "ZANTHE_THREADS %s %s", Quoted(text).text,
      read == WholeNumber::kNotANumber ? "is not a whole number" : "is out of range (1 to 256)");
  Fail(message);
}

ThreadCount threadsAsked;

void Start(const EngineArgs& args) {
  threadsAsked = ThreadsAsked(args);
  SetSearchThreads(threadsAsked.threads);
  PlatformStart(NullHost(), "");
  ctx.settings.playerType[kWhite] = ctx.settings.playerType[kBlack] = kCmp;
  ctx.settings.soundOn = false;
  ctx.settings.traceMode = 0;
}

int Analyse(int argc, char** argv) {
  const EngineArgs args = ParseOptions(kAnalyse, argc, argv);
  const int size = args.size;
  const int pieces = args.pieces;
  if (pieces < LowestPieceLimit(size) || pieces > HighestPieceLimit(size)) {
    FailFormatted("--pieces %d is out of range (%d to %d on a board of size %d)", pieces,
                  LowestPieceLimit(size), HighestPieceLimit(size), size);
  }

  Start(args);
  StartEmptyGame(size, pieces);
  ctx.settings.level = static_cast<int16_t>(args.level);
  SetupError error;
  if (!PlayMoveList(args.moves, error)) Fail(error.view());

  double seconds = 0;
  const SearchResult result = Decide(seconds);
  const Move& m = result.move;
  if (m.IsPlacement()) {
    std::printf("{\"move\":\"%d,%d\",", m.row, m.col);
  } else {
    std::printf("{\"move\":null,");
  }
  std::printf("\"score\":%d,\"rootBest\":%d,\"evals\":%llu,\"iterations\":%d,\"seconds\":%.6f}\n",
              m.score, result.rootBest, static_cast<unsigned long long>(result.evals),
              result.iterations, seconds);
  return OutputStatus();
}

int Bench(int argc, char** argv) {
  const EngineArgs args = ParseOptions(kBench, argc, argv);
  Start(args);
  uint64_t total = 0;
  double seconds = 0;
  for (const BenchCase& c : BenchSuite()) {
    if (!SetUpBenchCase(c)) Fail("a benchmark position is not a position to decide");
    double t = 0;
    const SearchResult result = Decide(t);
    seconds += t;
    total += result.evals;
    char quoted[96];
    std::snprintf(quoted, sizeof quoted, "\"%s\"", c.moves);
    std::printf("size %d pieces %2d level %d moves %-44s -> %d,%d score %6d evals %10llu %8.4f s\n",
                c.size, c.pieces, c.level, quoted, result.move.row, result.move.col,
                result.move.score, static_cast<unsigned long long>(result.evals), t);
  }
  // How many threads searched, and why: fewer than asked where the system gave no more.
  const int threads = SearchThreadCount();
  char why[96];
  if (threads < threadsAsked.threads) {
    std::snprintf(why, sizeof why, "%d asked for by %s", threadsAsked.threads,
                  ThreadReasonText(threadsAsked.reason));
  } else {
    std::snprintf(why, sizeof why, "%s", ThreadReasonText(threadsAsked.reason));
  }
  std::printf("bench: %llu evaluations in %.3f s, %.0f evaluations per second, %d thread%s (%s)\n",
              static_cast<unsigned long long>(total), seconds,
              seconds > 0 ? static_cast<double>(total) / seconds : 0.0, threads,
              threads == 1 ? "" : "s", why);
  return OutputStatus();
}

}  // namespace
}  // namespace zanthe

int main(int argc, char** argv) {
  // Past a file-size limit a write of the output fails (EFBIG) and is reported, rather than
  // ending the tool by a signal.
  std::signal(SIGXFSZ, SIG_IGN);
  using zanthe::Fail;
  if (argc < 2) Fail("no command given: analyse or bench (--help shows the usage)");
  const std::string_view command = argv[1];
  if (command == "--help") zanthe::PrintUsageAndExit();
  if (command == "--version") zanthe::PrintVersionAndExit();
  if (command == "analyse") return zanthe::Analyse(argc, argv);
  if (command == "bench") return zanthe::Bench(argc, argv);
  zanthe::FailFormatted("unknown command %s: analyse or bench (--help shows the usage)",
                        zanthe::Quoted(command).text);
}
