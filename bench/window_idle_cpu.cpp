// The processor time the game takes in its window while it waits, under a virtual X server: the
// game is driven by xdotool into each waiting state (checked on the screen, read back against
// the VGA font), left alone for a while, and its user + system time read from /proc/PID/stat
// before and after.
//   build/release/bench/zanthe-window-idle-cpu [seconds per state] [game binary]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/x_session.h"

namespace zanthe {
namespace {

using testing::ScreenReader;
using testing::VirtualDisplay;

// User + system time of the process in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name sits in parentheses and may itself hold spaces or a ')', so counting fields
  // starts after the last ')'. Skipping that and the space behind it leaves field 3, the process
  // state, as the first word read.
  std::istringstream fields(all.substr(all.rfind(')') + 2));  // after the command's name
  std::string field;
  long user = 0;
  long system = 0;
  // The index i is the field's number in the stat line, counted from 1. Fields 14 and 15 are user
  // and system time, so the loop can stop there.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stol(field);
    if (i == 15) system = std::stol(field);
  }
  return user + system;
}

// Returns 0 only when every expected screen appeared; the percentages themselves are printed and
// never judged.
int Run(double seconds, const std::string& game) {
  VirtualDisplay display;
  if (display.name().empty()) {
    std::fprintf(stderr, "window-idle-cpu: no virtual X server (is xvfb installed?)\n");
    return 1;
  }
  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char work[] = "/tmp/zanthe-window-idle-XXXXXX";
  if (mkdtemp(work) == nullptr || chdir(work) != 0) return 1;
  const pid_t pid = testing::Spawn({game, "--window"}, testing::GameEnvironment(display, ""),
                                   std::string(work) + "/game.log");
  const std::string xdotool = "DISPLAY=" + display.name() + " xdotool ";
  std::string window;
  testing::WaitUntil(
      [&] {
        window = testing::Output(xdotool + "search --name '^ZANTHE$' 2>/dev/null");
        // The search prints one window id per line and only the first is kept. Without a newline
        // find gives npos, and substr then keeps the whole text.
        window = window.substr(0, window.find('\n'));
        return !window.empty();
      },
      15000);
  if (window.empty()) {
    std::fprintf(stderr, "window-idle-cpu: the game's window never came\n");
    kill(pid, SIGKILL);
    return 1;
  }
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // The shell form of the output begins with a WINDOW= line, so parsing starts at "X=". The
  // position and size cut the game's window out of the picture of the whole display.
  const std::string geometry = testing::Output(xdotool + "getwindowgeometry --shell " + window);
  std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &x, &y,
              &width, &height);
  static ScreenReader reader;
  // Grabs a fresh picture on every try until the text is readable, for at most 20 seconds. The
  // half second afterwards lets the work of the screen change die down, so that it is not counted
  // in the state measured next.
  const auto waitFor = [&](const std::string& text) {
    const bool seen = testing::WaitUntil(
        [&] {
          testing::Picture picture;
          if (!testing::GrabXScreen(display.name(), picture)) return false;
          reader.Take(picture, x, y, width, height);
          return reader.Shows(text);
        },
        20000);
    if (!seen) std::fprintf(stderr, "window-idle-cpu: \"%s\" never came\n", text.c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return seen;
  };
  const auto type = [&](const std::string& keys) {
    std::system((xdotool + "key --window " + window + " " + keys).c_str());
  };
  const long hz = sysconf(_SC_CLK_TCK);
  // Divides by the time that really passed, since a sleep can overrun. With 100 ticks a second, 5
  // ticks over 10 seconds are 0.05 s of processor time, printed as 0.50 % of a core.
  const auto measure = [&](const char* state) {
    const long before = CpuTicks(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long after = CpuTicks(pid);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-44s %6.2f %% of a core\n", state,
                100.0 * static_cast<double>(after - before) / static_cast<double>(hz) / wall);
    std::fflush(stdout);
  };

  // From here each step depends on the one before: once a screen fails to appear, ok stays false,
  // no more keys are sent and nothing more is measured, but control still reaches the clean-up at
  // the end.
  bool ok = waitFor("PRESS SPACE BAR TO BEGIN-");
  if (ok) measure("title screen (the spinner turning)");
  if (ok) type("space");
  ok = ok && waitFor("NO. OF BOARD ROWS");
  if (ok) measure("set-up question");
  if (ok) type("3");
  ok = ok && waitFor("ALLOW COMPUTER TO OFFER DRAWS");
  if (ok) type("n");
  ok = ok && waitFor("WHITE HOME ROW AT TOP");
  if (ok) type("1");
  ok = ok && waitFor("DIFFICULTY LEVEL");
  if (ok) type("1");
  ok = ok && waitFor("YOUR MOVE?");
  if (ok) measure("move prompt (clocks running, cursor blinking)");
  if (ok) type("F5");
  ok = ok && waitFor("ESC GOES BACK TO THE GAME");
  if (ok) measure("help viewer");
  if (ok) type("Escape");
  // The prompt must be back before F1 is sent, or the key would go to the help viewer.
  ok = ok && waitFor("YOUR MOVE?");
  if (ok) type("F1");
  ok = ok && waitFor("QUIT?");
  if (ok) measure("quit question");
  if (ok) type("y");
  int status = 0;
  // With WNOHANG waitpid gives 0 while the game still runs and its pid once it has ended. After a
  // failed step no "y" was typed, so the game is normally still running after 10 seconds and is
  // killed, then reaped by the blocking call.
  if (!testing::WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10000)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  std::system(("rm -rf " + std::string(work)).c_str());
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace zanthe

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::stod(argv[1]) : 10.0;
  const std::string game = argc > 2 ? argv[2] : ZANTHE_BINARY;
  return zanthe::Run(seconds, game);
}
