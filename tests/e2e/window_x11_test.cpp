// The game in its window on a real X server (a virtual one, Xvfb): started with --window, seen
// through screenshots of the X screen read back cell by cell against the VGA font, and played
// with keys sent by xdotool.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "platform/text_mode_image.h"
#include "platform/vga_font.h"
#include "support/temp_dir.h"
#include "support/x_session.h"

namespace zanthe {
namespace {

using std::chrono::milliseconds;
using testing::GameEnvironment;
using testing::Installed;
using testing::Output;
using testing::Picture;
using testing::ScreenReader;
using testing::Spawn;
using testing::VirtualDisplay;
using testing::WaitUntil;

const char* const kSuppressions = ZANTHE_TEST_DATA "/e2e/system_leaks.supp";

TEST(WindowX11Test, StartedWithWindowItShowsTheTitleTakesKeysAndClicksAndClosingStoresTheGame) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
  static ScreenReader reader;
  ASSERT_TRUE(reader.loaded());
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "no virtual X server started";
  testing::TempDir dir;
  const pid_t game = Spawn({ZANTHE_BINARY, "--window"}, GameEnvironment(display, kSuppressions),
                           dir.path() + "/game.log");
  // Whatever happens below, the game does not outlive the test.
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } reaper{game};
  const std::string xdotool = "DISPLAY=" + display.name() + " xdotool ";
  std::string window;
  ASSERT_TRUE(WaitUntil(
      [&] {
        window = Output(xdotool + "search --name '^ZANTHE$' 2>/dev/null");
        if (const size_t end = window.find('\n'); end != std::string::npos) window.resize(end);
        return !window.empty();
      },
      15000))
      << dir.Read("game.log");
  // Where the window is: its geometry, as the X server reports it.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  const std::string geometry = Output(xdotool + "getwindowgeometry --shell " + window);
  std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &x, &y,
              &width, &height);
  ASSERT_GT(width, 0) << geometry;
  const auto look = [&] {
    Picture picture;
    if (!testing::GrabXScreen(display.name(), picture)) return false;
    reader.Take(picture, x, y, width, height);
    return true;
  };
  const auto waitFor = [&](const std::string& text) {
    return WaitUntil([&] { return look() && reader.Shows(text); }, 15000);
  };
  // As a person would, a pause after seeing a prompt before typing: prompts drop keys typed
  // ahead of them.
  const auto type = [&](const std::string& keys) {
    std::this_thread::sleep_for(milliseconds(400));
    std::system((xdotool + "key --window " + window + " " + keys).c_str());
  };

  // The title: "ZANTHE." in yellow on blue at (1, 1), the blue border around it.
  ASSERT_TRUE(waitFor("PRESS SPACE BAR TO BEGIN-")) << reader.Row(6);
  EXPECT_EQ(reader.Row(1).substr(0, 7), "ZANTHE.");
  uint32_t fg = 0;
  uint32_t bg = 0;
  EXPECT_EQ(reader.Char(1, 1, &fg, &bg), 'Z');
  EXPECT_EQ(fg, 0xFFFF55u);
  EXPECT_EQ(bg, 0x0000AAu);
  EXPECT_EQ(reader.Pixel(1, 1, -1, -1), 0x0000AAu) << "the border colour in the margin";

  type("space");
  ASSERT_TRUE(waitFor("NO. OF BOARD ROWS (3,4,5,6)?")) << reader.Row(8);
  type("3");
  ASSERT_TRUE(waitFor("ALLOW COMPUTER TO OFFER DRAWS (Y/N)?"));
  type("n");
  ASSERT_TRUE(waitFor("WHITE HOME ROW AT TOP (1) OR BOTTOM (2) OF SCREEN?"));
  type("1");
  ASSERT_TRUE(waitFor("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)?"));
  type("1");
  // The board: light squares cyan, dark ones black, nine squares of 5 x 3 cells.
  ASSERT_TRUE(waitFor("YOUR MOVE?"));
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      reader.Char(10 + 3 * (r - 1), 29 + 5 * (c - 1), &fg, &bg);
      EXPECT_EQ(bg, (r + c) % 2 == 0 ? 0x00AAAAu : 0u) << r << "," << c;
    }
  // Alt+5 stands for F5, here too: the help, then Esc back to the game.
  type("alt+5");
  ASSERT_TRUE(waitFor("ESC GOES BACK TO THE GAME"));
  type("Escape");
  ASSERT_TRUE(
      WaitUntil([&] { return look() && !reader.Shows("ESC GOES BACK TO THE GAME"); }, 15000));
  // WHITE's move by a click on the middle square (the letters of --window did not switch the
  // mouse off): the piece appears there.
  const FrameLayout layout = LayoutFor(width, height);
  const int clickX = x + layout.left + (35 * kGlyphWidth + 4) * layout.scale;
  const int clickY = y + layout.top + (13 * kGlyphHeight + 8) * layout.scale;
  std::system(
      (xdotool + "mousemove " + std::to_string(clickX) + " " + std::to_string(clickY) + " click 1")
          .c_str());
  ASSERT_TRUE(WaitUntil(
      [&] {
        look();
        reader.Char(14, 36, &fg, &bg);
        return fg != bg;
      },
      15000));
  // The window's close button (as a window manager sends it): a hang-up, so the game is stored
  // and the program ends in order.
  ASSERT_TRUE(testing::CloseXWindow(display.name(), std::stoul(window)));
  int status = 0;
  ASSERT_TRUE(WaitUntil([&] { return waitpid(game, &status, WNOHANG) == game; }, 15000));
  reaper.pid = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(dir.Exists("VORLIN.TMP"));
}

// From a desktop menu there is no terminal on standard input: with a display the game opens
// its window by itself; without a font it says so in one line and ends.
TEST(WindowX11Test, WithoutATerminalTheWindowOpensByItselfAndWithoutAFontOrADisplayNot) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "no virtual X server started";
  testing::TempDir dir;
  const std::map<std::string, std::string> env = GameEnvironment(display, kSuppressions);
  pid_t game = Spawn({ZANTHE_BINARY}, env, dir.path() + "/game.log");
  const std::string search = "DISPLAY=" + display.name() + " xdotool search --name '^ZANTHE$'";
  EXPECT_TRUE(WaitUntil([&] { return !Output(search + " 2>/dev/null").empty(); }, 15000))
      << dir.Read("game.log");
  kill(game, SIGTERM);  // the game leaves in order, then ends by the signal, as in a terminal
  int status = 0;
  ASSERT_TRUE(WaitUntil([&] { return waitpid(game, &status, WNOHANG) == game; }, 15000));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;

  auto noFont = env;
  noFont["ZANTHE_FONTS"] = dir.path() + "/none.psf";
  game = Spawn({ZANTHE_BINARY, "--window"}, noFont, dir.path() + "/refused.log");
  ASSERT_TRUE(WaitUntil([&] { return waitpid(game, &status, WNOHANG) == game; }, 15000));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  const std::string said = dir.Read("refused.log");
  EXPECT_EQ(said.rfind("zanthe: no font for the window could be read", 0), 0u) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;

  // A FIFO in the font list is refused at once, not waited on for a writer.
  auto fifoFont = env;
  fifoFont["ZANTHE_FONTS"] = dir.path() + "/fifo.psf";
  ASSERT_EQ(mkfifo(fifoFont["ZANTHE_FONTS"].c_str(), 0600), 0);
  game = Spawn({ZANTHE_BINARY, "--window"}, fifoFont, dir.path() + "/fifo.log");
  const bool ended = WaitUntil([&] { return waitpid(game, &status, WNOHANG) == game; }, 15000);
  if (!ended) {
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
  }
  ASSERT_TRUE(ended) << "the game waited on the FIFO";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  const std::string fifoSaid = dir.Read("fifo.log");
  EXPECT_NE(fifoSaid.find("zanthe: font " + fifoFont["ZANTHE_FONTS"] +
                          " skipped: it is not a regular file\n"),
            std::string::npos)
      << fifoSaid;
  EXPECT_NE(fifoSaid.find("zanthe: no font for the window could be read"), std::string::npos)
      << fifoSaid;

  // --window without a display, or with one that cannot be reached, is refused the same way:
  // never a game drawn where nobody sees it.
  for (const char* name : {"", ":999"}) {
    auto noDisplay = env;
    noDisplay["DISPLAY"] = name;
    game = Spawn({ZANTHE_BINARY, "--window"}, noDisplay, dir.path() + "/no-display.log");
    ASSERT_TRUE(WaitUntil([&] { return waitpid(game, &status, WNOHANG) == game; }, 15000)) << name;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << name << " " << status;
    const std::string told = dir.Read("no-display.log");
    EXPECT_EQ(told.rfind("zanthe: cannot open a window: ", 0), 0u) << told;
    EXPECT_EQ(told.find('\n'), told.size() - 1) << "one line: " << told;
  }
}

}  // namespace
}  // namespace zanthe
