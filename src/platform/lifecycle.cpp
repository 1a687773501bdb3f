// Starting and leaving the platform layer; random numbers, the command line and whether the host
// shows monochrome or colour.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/files_not_stored.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace zanthe {

namespace {

// xorshift64*: its three shifts and its multiplier.
constexpr int kXorshiftA = 12;
constexpr int kXorshiftB = 25;
constexpr int kXorshiftC = 27;
constexpr uint64_t kXorshiftMultiplier = 0x2545F4914F6CDD1Dull;
// The top 53 bits of a 64-bit number, as a double in [0, 1).
constexpr int kDoubleBits = 53;
constexpr double kUnitOfDoubleBits = 0x1p-53;
// A step of splitmix64 turns the seed's bits into the state.
constexpr uint64_t kMixMultiplier = 0xBF58476D1CE4E5B9ull;
constexpr int kMixShift = 31;

}  // namespace

void PlatformStart(const Host& host, std::string_view commandLine) {
  plat = PlatformState{};
  ForgetFilesNotStored();
  poll_detail::countdown = 0;
  poll_detail::keysWaiting = 0;
  plat.host = host;
  // Until the game chooses, the screen is drawn as the host prefers, so that not even the first
  // frame of a monochrome terminal carries colours.
  plat.screen.colourMode = !host.monochrome;
  plat.commandLine = CommandLineText(commandLine);
  if (host.secondsSinceMidnight != nullptr)
    plat.dayOffset = host.secondsSinceMidnight() - HostNow();
  plat.lastPump = HostNow() - 1.0;
}

void PlatformExit(int code) {
  // A file that could not be stored makes the run a failure; the host tells which.
  if (code == 0 && FilesNotStored() > 0) code = 1;
  SetColour(kPlainForeground, kPlainBackground, kPlainBackground);
  PresentScreen();
  if (plat.host.exit != nullptr) plat.host.exit(code);
  std::exit(code);
}

double Random() {
  // xorshift64*: plenty for a game, and the same sequence for the same seed.
  uint64_t x = plat.randomState;
  x ^= x >> kXorshiftA;
  x ^= x << kXorshiftB;
  x ^= x >> kXorshiftC;
  plat.randomState = x;
  uint64_t r = x * kXorshiftMultiplier;
  return static_cast<double>(r >> (64 - kDoubleBits)) * kUnitOfDoubleBits;
}

void Seed(double x) {
  uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  bits ^= kFirstRandomState;
  bits *= kMixMultiplier;
  bits ^= bits >> kMixShift;
  plat.randomState = bits != 0 ? bits : kFirstRandomState;
}

namespace {

// Calls `visit` with each blank-separated word of the command line until it returns true.
template <typename Visit>
bool AnyWord(Visit visit) {
  const std::string_view text = plat.commandLine.view();
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at && visit(text.substr(at, end - at))) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

bool CommandLineHas(char letter) {
  const int want = std::toupper(static_cast<unsigned char>(letter));
  return AnyWord([want](std::string_view word) {
    if (word.front() == '-') return false;  // an option: its letters do not count
    for (char c : word)
      if (std::toupper(static_cast<unsigned char>(c)) == want) return true;
    return false;
  });
}

bool CommandLineHasOption(std::string_view option) {
  return AnyWord([option](std::string_view word) { return word == option; });
}

bool MonochromeScreen() {
  return plat.host.monochrome;
}

bool HostShowsColour() {
  return plat.host.canShowColour;
}

void ExitBegins() {
  if (plat.host.exitBegins != nullptr) plat.host.exitBegins();
}

}  // namespace zanthe
