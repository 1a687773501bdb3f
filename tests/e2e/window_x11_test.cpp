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
#include <utility>
#include <vector>

#include "platform/pixel_files/font_files.h"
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

// The game's log and data directories below `dir`, never the user's own.
void KeepDirectoriesIn(const testing::TempDir& dir, std::map<std::string, std::string>& env) {
  env["XDG_STATE_HOME"] = dir.path() + "/state";
  env["XDG_DATA_HOME"] = dir.path() + "/data";
}
constexpr const char* kLog = "state/zanthe/zanthe.log";
constexpr const char* kDataDirectory = "data/zanthe";

// The game started (with --window unless told otherwise) on a virtual X server of its own, in a
// temporary directory, standard input not a terminal: its window found, where it lies, its
// screen read back and keys typed into it. What it prints is in "game.log".
class GameWindow {
 public:
  explicit GameWindow(std::vector<std::string> arguments = {"--window"},
                      const std::map<std::string, std::string>& environment = {}) {
    if (display_.name().empty()) return;
    std::vector<std::string> argv = {ZANTHE_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::map<std::string, std::string> env = GameEnvironment(display_, kSuppressions);
    KeepDirectoriesIn(dir_, env);
    for (const auto& [name, value] : environment) env[name] = value;
    game_ = Spawn(argv, env, dir_.path() + "/game.log");
    xdotool_ = "DISPLAY=" + display_.name() + " xdotool ";
    WaitUntil(
        [&] {
          window_ = Output(xdotool_ + "search --name '^ZANTHE$' 2>/dev/null");
          if (const size_t end = window_.find('\n'); end != std::string::npos) window_.resize(end);
          return !window_.empty();
        },
        15000);
    if (window_.empty()) return;
    // Where the window is: its geometry, as the X server reports it.
    const std::string geometry = Output(xdotool_ + "getwindowgeometry --shell " + window_);
    if (const size_t at = geometry.find("X="); at != std::string::npos) {
      std::sscanf(geometry.c_str() + at, "X=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &x_, &y_, &width_,
                  &height_);
    }
  }
  // Whatever happened, the game does not outlive the test.
  ~GameWindow() {
    if (game_ > 0 && waitpid(game_, nullptr, WNOHANG) == 0) {
      kill(game_, SIGKILL);
      waitpid(game_, nullptr, 0);
    }
  }
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  bool open() const { return width_ > 0; }
  VirtualDisplay& display() { return display_; }
  const testing::TempDir& dir() const { return dir_; }
  const std::string& window() const { return window_; }
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }
  ScreenReader& reader() { return reader_; }

  // Runs xdotool with `arguments`.
  void Xdotool(const std::string& arguments) const { std::system((xdotool_ + arguments).c_str()); }
  // Reads the screen from a screenshot, the window taken at its first size.
  bool Look() {
    Picture picture;
    if (!testing::GrabXScreen(display_.name(), picture)) return false;
    reader_.Take(picture, x_, y_, width_, height_);
    return true;
  }
  bool WaitFor(const std::string& text) {
    return WaitUntil([&] { return Look() && reader_.Shows(text); }, 15000);
  }
  // As a person would, a pause after seeing a prompt before typing: prompts drop keys typed
  // ahead of them.
  void Type(const std::string& keys) const {
    std::this_thread::sleep_for(milliseconds(400));
    Xdotool("key --window " + window_ + " " + keys);
  }
  // Waits for the game to end; false when it did not within 15 seconds.
  bool Ended(int& status) {
    if (!WaitUntil([&] { return waitpid(game_, &status, WNOHANG) == game_; }, 15000)) return false;
    game_ = -1;
    return true;
  }

 private:
  static ScreenReader reader_;
  VirtualDisplay display_;
  testing::TempDir dir_;
  pid_t game_ = -1;
  std::string xdotool_;
  std::string window_;
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
};
ScreenReader GameWindow::reader_;

// Answers the set-up questions of a 3 x 3 game at level 1, up to WHITE's first move.
void SetUpAGame(GameWindow& w) {
  for (const auto& [question, key] : std::vector<std::pair<std::string, std::string>>{
           {"NO. OF BOARD ROWS (3,4,5,6)?", "3"},
           {"ALLOW COMPUTER TO OFFER DRAWS (Y/N)?", "n"},
           {"WHITE HOME ROW AT TOP (1) OR BOTTOM (2) OF SCREEN?", "1"},
           {"DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)?", "1"}}) {
    ASSERT_TRUE(w.WaitFor(question)) << question;
    w.Type(key);
  }
  ASSERT_TRUE(w.WaitFor("YOUR MOVE?"));
}

TEST(WindowX11Test, StartedWithWindowItShowsTheTitleTakesKeysAndClicksAndClosingStoresTheGame) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
  GameWindow w;
  ASSERT_FALSE(w.display().name().empty()) << "no virtual X server started";
  ASSERT_TRUE(w.reader().loaded());
  ASSERT_TRUE(w.open()) << w.dir().Read("game.log") << w.dir().Read(kLog);
  ScreenReader& reader = w.reader();

  // The title: "ZANTHE." in yellow on blue at (1, 1), the blue border around it.
  ASSERT_TRUE(w.WaitFor("PRESS SPACE BAR TO BEGIN-")) << reader.Row(6);
  EXPECT_EQ(reader.Row(1).substr(0, 7), "ZANTHE.");
  uint32_t fg = 0;
  uint32_t bg = 0;
  EXPECT_EQ(reader.Char(1, 1, &fg, &bg), 'Z');
  EXPECT_EQ(fg, 0xFFFF55u);
  EXPECT_EQ(bg, 0x0000AAu);
  EXPECT_EQ(reader.Pixel(1, 1, -1, -1), 0x0000AAu) << "the border colour in the margin";

  w.Type("space");
  SetUpAGame(w);
  // The board: light squares cyan, dark ones black, nine squares of 5 x 3 cells.
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      reader.Char(10 + 3 * (r - 1), 29 + 5 * (c - 1), &fg, &bg);
      EXPECT_EQ(bg, (r + c) % 2 == 0 ? 0x00AAAAu : 0u) << r << "," << c;
    }
  // Alt+5 stands for F5, here too: the help, then Esc back to the game.
  w.Type("alt+5");
  ASSERT_TRUE(w.WaitFor("ESC GOES BACK TO THE GAME"));
  w.Type("Escape");
  ASSERT_TRUE(
      WaitUntil([&] { return w.Look() && !reader.Shows("ESC GOES BACK TO THE GAME"); }, 15000));
  // WHITE's move by a click on the middle square (the letters of --window did not switch the
  // mouse off): the piece appears there.
  const FrameLayout layout = LayoutFor(w.width(), w.height());
  const int clickX = w.x() + layout.left + (35 * kGlyphWidth + 4) * layout.scale;
  const int clickY = w.y() + layout.top + (13 * kGlyphHeight + 8) * layout.scale;
  w.Xdotool("mousemove " + std::to_string(clickX) + " " + std::to_string(clickY) + " click 1");
  ASSERT_TRUE(WaitUntil(
      [&] {
        w.Look();
        reader.Char(14, 36, &fg, &bg);
        return fg != bg;
      },
      15000));
  // The window's close button (as a window manager sends it): a hang-up, so the game is stored
  // and the program ends in order.
  ASSERT_TRUE(testing::CloseXWindow(w.display().name(), std::stoul(w.window())));
  int status = 0;
  ASSERT_TRUE(w.Ended(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(w.dir().Exists("VORLIN.TMP"));
}

// A burst of resizes, to sizes far below the screen's and one pixel square among them, with the
// window unmapped and mapped again (as minimising does) in between; then held small while the
// cursor blinks and the clock runs, so that changed cells lie outside the window. The game goes
// on, shows the whole screen again at its first size, and quits in order, storing the game.
TEST(WindowX11Test, ABurstOfResizesAndUnmapsLeavesTheGameWholeAndQuittingStoresIt) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
  GameWindow w;
  ASSERT_FALSE(w.display().name().empty()) << "no virtual X server started";
  ASSERT_TRUE(w.reader().loaded());
  ASSERT_TRUE(w.open()) << w.dir().Read("game.log") << w.dir().Read(kLog);
  ASSERT_TRUE(w.WaitFor("PRESS SPACE BAR TO BEGIN-"));
  w.Type("space");
  SetUpAGame(w);

  const std::string& window = w.window();
  std::string burst;
  const int sizes[][2] = {{200, 100}, {1, 1},      {1400, 900}, {639, 399},  {656, 416},
                          {17, 33},   {1000, 300}, {300, 800},  {1312, 832}, {64, 25}};
  for (int i = 0; i < 60; ++i) {
    const int* size = sizes[i % 10];
    burst += " windowsize " + window + " " + std::to_string(size[0] + i / 10) + " " +
             std::to_string(size[1] + i / 10) + " sleep 0.01";
    if (i % 20 == 10) burst += " windowunmap " + window + " windowmap " + window;
  }
  burst += " windowsize " + window + " 250 120 sleep 0.4";
  burst +=
      " windowsize " + window + " " + std::to_string(w.width()) + " " + std::to_string(w.height());
  w.Xdotool(burst.substr(1));

  ASSERT_TRUE(w.WaitFor("YOUR MOVE?")) << w.dir().Read(kLog);
  // Every cell drawn again: the board's squares show their colours.
  uint32_t fg = 0;
  uint32_t bg = 0;
  w.reader().Char(10, 29, &fg, &bg);
  EXPECT_EQ(bg, 0x00AAAAu);
  w.reader().Char(10, 34, &fg, &bg);
  EXPECT_EQ(bg, 0u);
  w.Type("F1");
  ASSERT_TRUE(w.WaitFor("QUIT?"));
  w.Type("y");
  int status = 0;
  ASSERT_TRUE(w.Ended(status)) << w.dir().Read(kLog);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " " << w.dir().Read(kLog);
  for (const char* name : {"VORLIN.TMP", "VORLIN.SCR", "VORLIN.SET"}) {
    EXPECT_TRUE(w.dir().Exists(name)) << name;
  }
  EXPECT_EQ(w.dir().Read(kLog).find("X error"), std::string::npos) << w.dir().Read(kLog);
}

// The display going away during a game (the server ends, the session closes) is as closing the
// window: the game is stored and the program ends in order, neither killed by Xlib nor waiting
// for ever on the dead connection.
TEST(WindowX11Test, LosingTheDisplayDuringAGameStoresItAndEndsInOrder) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
  GameWindow w;
  ASSERT_FALSE(w.display().name().empty()) << "no virtual X server started";
  ASSERT_TRUE(w.reader().loaded());
  ASSERT_TRUE(w.open()) << w.dir().Read("game.log") << w.dir().Read(kLog);
  ASSERT_TRUE(w.WaitFor("PRESS SPACE BAR TO BEGIN-"));
  w.Type("space");
  SetUpAGame(w);
  w.display().Stop();
  int status = 0;
  ASSERT_TRUE(w.Ended(status)) << w.dir().Read(kLog);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " " << w.dir().Read(kLog);
  for (const char* name : {"VORLIN.TMP", "VORLIN.SCR", "VORLIN.SET"}) {
    EXPECT_TRUE(w.dir().Exists(name)) << name;
  }
  EXPECT_NE(w.dir().Read(kLog).find("zanthe: the connection to the display is lost\n"),
            std::string::npos)
      << w.dir().Read(kLog);
  EXPECT_EQ(w.dir().Read("game.log"), "");  // the terminal the game came from hears nothing
}

// From a desktop menu there is no terminal on standard input: with a display the game opens
// its window by itself, its state files in the data directory; without a font it says so in one
// line and ends.
TEST(WindowX11Test, WithoutATerminalTheWindowOpensByItselfAndWithoutAFontOrADisplayNot) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "no virtual X server started";
  testing::TempDir dir;
  std::map<std::string, std::string> env = GameEnvironment(display, kSuppressions);
  KeepDirectoriesIn(dir, env);
  pid_t game = Spawn({ZANTHE_BINARY}, env, dir.path() + "/game.log");
  const std::string search = "DISPLAY=" + display.name() + " xdotool search --name '^ZANTHE$'";
  EXPECT_TRUE(WaitUntil([&] { return !Output(search + " 2>/dev/null").empty(); }, 15000))
      << dir.Read("game.log");
  // The game moves into its data directory once the window is up: a signal before that would
  // find no directory made yet.
  const std::string kept = "zanthe: the state files are kept in ";
  EXPECT_TRUE(WaitUntil([&] { return dir.Read(kLog).find(kept) != std::string::npos; }, 15000))
      << dir.Read(kLog);
  kill(game, SIGTERM);  // the game leaves in order, then ends by the signal, as in a terminal
  int status = 0;
  ASSERT_TRUE(WaitUntil([&] { return waitpid(game, &status, WNOHANG) == game; }, 15000));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  // Started from the menu, it keeps its state files in the data directory, made for it and the
  // user's alone, not in the directory the menu starts programs in.
  struct stat st {};
  ASSERT_EQ(stat((dir.path() + "/" + kDataDirectory).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_NE(dir.Read(kLog).find("zanthe: the state files are kept in " + dir.path() + "/" +
                                kDataDirectory + "\n"),
            std::string::npos)
      << dir.Read(kLog);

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
  // The FIFO is named in the log; the terminal hears only the one line of the game's own.
  EXPECT_NE(dir.Read(kLog).find("zanthe: font " + fifoFont["ZANTHE_FONTS"] +
                                " skipped: it is not a regular file\n"),
            std::string::npos)
      << dir.Read(kLog);
  const std::string fifoSaid = dir.Read("fifo.log");
  EXPECT_EQ(fifoSaid.rfind("zanthe: no font for the window could be read", 0), 0u) << fifoSaid;
  EXPECT_EQ(fifoSaid.find('\n'), fifoSaid.size() - 1) << "one line: " << fifoSaid;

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

// Started by the desktop entry (--desktop), the game keeps its state files in
// $XDG_DATA_HOME/zanthe, made for it and the user's alone, and reads them there; with --window
// (the tests above) they stay in the current directory.
TEST(WindowX11Test, StartedByTheDesktopEntryTheStateFilesLiveInTheDataDirectory) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
  GameWindow w({"--desktop"});
  ASSERT_FALSE(w.display().name().empty()) << "no virtual X server started";
  ASSERT_TRUE(w.reader().loaded());
  ASSERT_TRUE(w.open()) << w.dir().Read("game.log") << w.dir().Read(kLog);
  ASSERT_TRUE(w.WaitFor("PRESS SPACE BAR TO BEGIN-"));
  struct stat st {};
  ASSERT_EQ(stat((w.dir().path() + "/" + kDataDirectory).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A tally stored there before is the one the game goes on with.
  w.dir().Write(std::string(kDataDirectory) + "/VORLIN.SCR", " 0  7  0 \r\n");
  w.Type("space");
  SetUpAGame(w);
  EXPECT_NE(w.reader().Row(24).find("WHITE:   7"), std::string::npos) << w.reader().Row(24);
  ASSERT_TRUE(testing::CloseXWindow(w.display().name(), std::stoul(w.window())));
  int status = 0;
  ASSERT_TRUE(w.Ended(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (const char* name : {"VORLIN.TMP", "VORLIN.SCR", "VORLIN.SET"}) {
    EXPECT_TRUE(w.dir().Exists(std::string(kDataDirectory) + "/" + name)) << name;
    EXPECT_FALSE(w.dir().Exists(name)) << name;
  }
  EXPECT_EQ(w.dir().Read("game.log"), "");
}

// Whatever the libraries print while the window is open goes to the log: the audio library's
// complaints of a machine without a sound card (a configuration it cannot read stands in for
// that here), a font file skipped. The terminal the game came from shows only the game's own
// lines, such as the file it could not store, once the window has closed.
TEST(WindowX11Test, TheTerminalItCameFromShowsOnlyTheGamesOwnLines) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
  testing::TempDir fonts;
  const std::string fifo = fonts.path() + "/fifo.psf";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string fontList = fifo;
  for (const std::string& path : DefaultFontPaths()) fontList += ":" + path;
  GameWindow w({"--window"}, {{"SDL_AUDIODRIVER", "alsa"},
                              {"ALSA_CONFIG_PATH", fonts.path() + "/no-such-alsa.conf"},
                              {"ZANTHE_FONTS", fontList}});
  ASSERT_FALSE(w.display().name().empty()) << "no virtual X server started";
  ASSERT_TRUE(w.reader().loaded());
  ASSERT_EQ(mkdir((w.dir().path() + "/VORLIN.SCR").c_str(), 0700), 0);
  ASSERT_TRUE(w.open()) << w.dir().Read("game.log") << w.dir().Read(kLog);
  ASSERT_TRUE(w.WaitFor("PRESS SPACE BAR TO BEGIN-"));
  w.Type("space");
  SetUpAGame(w);
  ASSERT_TRUE(testing::CloseXWindow(w.display().name(), std::stoul(w.window())));
  int status = 0;
  ASSERT_TRUE(w.Ended(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(w.dir().Read("game.log"), "zanthe: could not store VORLIN.SCR: Is a directory\n");
  const std::string log = w.dir().Read(kLog);
  EXPECT_NE(log.find("zanthe: font " + fifo + " skipped: it is not a regular file\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("zanthe: sound device: ALSA lib"), std::string::npos) << log;
  EXPECT_NE(log.find("zanthe: could not store VORLIN.SCR: Is a directory\n"), std::string::npos)
      << log;
}

}  // namespace
}  // namespace zanthe
