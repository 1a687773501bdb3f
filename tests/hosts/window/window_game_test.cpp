// The whole program in a window, on SDL's offscreen video driver: what the window shows, read
// back pixel by pixel, and games played with keys and clicks pushed as SDL events.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "hosts/window/window_host.h"
#include "platform/pixel_files/font_files.h"
#include "platform/pixel_files/png_file.h"
#include "platform/platform.h"
#include "support/temp_dir.h"
#include "window_driver.h"

namespace zanthe {
namespace {

using testing::WindowDriver;
using Shot = WindowDriver::Shot;

constexpr uint32_t kBlue = 0x0000AA;
constexpr uint32_t kCyan = 0x00AAAA;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGrey = 0xAAAAAA;
constexpr uint32_t kYellow = 0xFFFF55;

const VgaFont& Font() {
  static VgaFont font;
  static bool loaded = false;
  if (!loaded) {
    std::string error;
    EXPECT_TRUE(LoadVgaFont(FontPaths(), font, error)) << error;
    loaded = true;
  }
  return font;
}

std::vector<uint8_t> GlyphOf(uint8_t ch) {
  return std::vector<uint8_t>(Font().rows[ch], Font().rows[ch] + kGlyphHeight);
}

// A margin pixel in each corner of the window.
std::set<uint32_t> MarginColours(const Shot& shot) {
  return {shot.At(0, 0), shot.At(shot.width - 1, 0), shot.At(0, shot.height - 1),
          shot.At(shot.width - 1, shot.height - 1), shot.At(shot.layout.left - 1, shot.height / 2)};
}

// Every pixel of a cell is one of `colours`.
bool CellColoursAre(const Shot& shot, int row, int col, const std::set<uint32_t>& colours) {
  std::set<uint32_t> seen;
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x) seen.insert(shot.CellPixel(row, col, x, y));
  return seen == colours;
}

// The cell of the board square's piece (row and column as displayed, 1-based).
int PieceRow(int r) {
  return 10 + 3 * (r - 1) + 1;
}
int PieceCol(int c) {
  return 29 + 5 * (c - 1) + 2;
}

void AnswerSetup(WindowDriver& run, const std::string& homeRow = "1") {
  run.OnScreen("PRESS SPACE BAR TO BEGIN-", [] { WindowDriver::Type(" "); })
      .OnScreen("NO. OF BOARD ROWS (3,4,5,6)? ", [] { WindowDriver::Type("3"); })
      .OnScreen("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", [] { WindowDriver::Type("n"); })
      .OnScreen("WHITE HOME ROW AT TOP (1) OR BOTTOM (2) OF SCREEN? ",
                [homeRow] { WindowDriver::Type(homeRow); })
      .OnScreen("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", [] { WindowDriver::Type("1"); });
}

TEST(WindowScreenTest, TitleBoardCursorPointerSizeAndBorderAsTheWindowShowsThem) {
  testing::TempDir dir;
  WindowDriver run;
  bool sawTitle = false;
  run.OnScreen("PRESS SPACE BAR TO BEGIN-", [&] {
    const Shot shot = WindowDriver::TakeShot();
    // "ZANTHE." in yellow on blue from (1, 1), in the font's own glyphs; a blue border.
    const std::string title = "ZANTHE.";
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(shot.CellBits(1, 1 + i, kYellow),
                GlyphOf(static_cast<uint8_t>(title[static_cast<size_t>(i)])))
          << "cell (1, " << 1 + i << ")";
      EXPECT_TRUE(CellColoursAre(shot, 1, 1 + i, {kYellow, kBlue})) << i;
    }
    EXPECT_EQ(MarginColours(shot), std::set<uint32_t>{kBlue});
    sawTitle = true;
    WindowDriver::Type(" ");
  });
  run.OnScreen("NO. OF BOARD ROWS (3,4,5,6)? ", [] { WindowDriver::Type("3"); })
      .OnScreen("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", [] { WindowDriver::Type("n"); })
      .OnScreen("WHITE HOME ROW AT TOP (1) OR BOTTOM (2) OF SCREEN? ",
                [] { WindowDriver::Type("1"); })
      .OnScreen("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", [] { WindowDriver::Type("1"); });

  // The board's squares: light ones cyan, dark ones black; the cursor blinks at the prompt.
  std::set<bool> cursorSeen;
  const auto cursorVisible = [] {
    const Shot shot = WindowDriver::TakeShot();
    const int row = CursorRow();
    const int col = CursorCol();
    const uint32_t fg = TextColour(WindowDriver::At(row, col).attr & 15);
    bool full = true;
    for (int y : {14, 15})
      for (int x = 0; x < kGlyphWidth; ++x) full = full && shot.CellPixel(row, col, x, y) == fg;
    return full;
  };
  run.OnScreen("YOUR MOVE?", [&] {
    const Shot shot = WindowDriver::TakeShot();
    EXPECT_TRUE(CellColoursAre(shot, PieceRow(1), PieceCol(1), {kCyan})) << "light square";
    EXPECT_TRUE(CellColoursAre(shot, PieceRow(1), PieceCol(2), {kBlack})) << "dark square";
    EXPECT_TRUE(CellColoursAre(shot, PieceRow(2), PieceCol(2), {kCyan}));
    cursorSeen.insert(cursorVisible());
  });
  // Sampled for a while, the cursor shows both of its phases.
  run.When(
      [&] {
        cursorSeen.insert(cursorVisible());
        return cursorSeen.size() == 2;
      },
      [] {}, 0);
  // Over the screen the game's diamond marks the pointer's cell, in bright white.
  run.When([] { return true; },
           [] {
             const FrameLayout layout = WindowHostLayout();
             WindowDriver::MoveTo(layout.left + (39 * kGlyphWidth + 3) * layout.scale,
                                  layout.top + (4 * kGlyphHeight + 5) * layout.scale);
           },
           0);
  run.When(
      [] {
        const Shot shot = WindowDriver::TakeShot();
        return shot.CellBits(5, 40, 0xFFFFFF) == GlyphOf(4);
      },
      [] {
        // The desktop's own pointer is hidden over the screen, and comes back over the margin.
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
        WindowDriver::MoveTo(1, 1);
      },
      0);
  run.When([] { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }, [] {}, 0);
  // F11 switches full screen and back, and is no key of the game's: the screen stays as it was.
  std::string screenBefore;
  run.When([] { return true; },
           [&] {
             screenBefore = WindowDriver::Dump();
             WindowDriver::Press(SDLK_F11);
           },
           0);
  run.When(
      [] {
        return (SDL_GetWindowFlags(SDL_GetWindowFromID(WindowHostId())) &
                SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
      },
      [] { WindowDriver::Press(SDLK_RETURN, KMOD_LALT); });
  run.When(
      [] {
        return (SDL_GetWindowFlags(SDL_GetWindowFromID(WindowHostId())) &
                SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
      },
      [&] { EXPECT_EQ(WindowDriver::Dump().substr(0, 81 * 22), screenBefore.substr(0, 81 * 22)); });
  // A larger window: the largest whole scale that fits, centred, the margin in the border
  // colour; then back.
  run.When([] { return true; },
           [] { SDL_SetWindowSize(SDL_GetWindowFromID(WindowHostId()), 1400, 900); }, 0);
  run.When([] { return WindowHostLayout().scale == 2; },
           [] {
             const Shot shot = WindowDriver::TakeShot();
             EXPECT_EQ(shot.width, 1400);
             EXPECT_EQ(shot.layout.left, (1400 - 1280) / 2);
             EXPECT_EQ(shot.layout.top, (900 - 800) / 2);
             EXPECT_EQ(MarginColours(shot), std::set<uint32_t>{kBlue});
             EXPECT_TRUE(CellColoursAre(shot, PieceRow(1), PieceCol(1), {kCyan}));
             SDL_SetWindowSize(SDL_GetWindowFromID(WindowHostId()), WindowWidthAt(1),
                               WindowHeightAt(1));
           });
  run.When([] { return WindowHostLayout().scale == 1; }, [] {}, 0);
  // F10 turns the border to the next colour, and the margin follows.
  uint32_t before = 0;
  run.When([] { return true; },
           [&] {
             before = *MarginColours(WindowDriver::TakeShot()).begin();
             WindowDriver::Press(SDLK_F10);
           },
           0);
  run.When([&] { return TextColour(BorderColour()) != before; },
           [&] {
             const Shot shot = WindowDriver::TakeShot();
             EXPECT_EQ(MarginColours(shot), std::set<uint32_t>{TextColour(BorderColour())});
             WindowDriver::Press(SDLK_F1);
           });
  run.OnScreen("QUIT?", [] { WindowDriver::Type("y"); });
  EXPECT_EQ(run.Run(""), 0);
  EXPECT_TRUE(sawTitle);
  EXPECT_TRUE(run.ScriptDone());
}

TEST(WindowScreenTest, MonochromeIsGreyOnBlackWithABlackMargin) {
  testing::TempDir dir;
  WindowDriver run;
  run.OnScreen("PRESS SPACE BAR TO BEGIN-", [] {
    const Shot shot = WindowDriver::TakeShot();
    EXPECT_EQ(shot.CellBits(1, 1, kGrey), GlyphOf('Z'));
    EXPECT_TRUE(CellColoursAre(shot, 1, 1, {kGrey, kBlack}));
    EXPECT_EQ(MarginColours(shot), std::set<uint32_t>{kBlack});
    WindowDriver::Type(" ");
  });
  run.OnScreen("NO. OF BOARD ROWS (3,4,5,6)? ", [] { WindowDriver::Type("3"); })
      .OnScreen("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", [] { WindowDriver::Type("n"); })
      .OnScreen("WHITE HOME ROW AT TOP (1) OR BOTTOM (2) OF SCREEN? ",
                [] { WindowDriver::Type("1"); })
      .OnScreen("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", [] { WindowDriver::Type("1"); })
      .OnScreen("YOUR MOVE?",
                [] {
                  // Light squares are the shade character in grey on black: no colour anywhere.
                  const Shot shot = WindowDriver::TakeShot();
                  EXPECT_EQ(WindowDriver::At(PieceRow(1), PieceCol(1)).ch, 177);
                  // Light squares are black on grey, reverse video: the shade's bits are the black
                  // ones.
                  EXPECT_EQ(shot.CellBits(PieceRow(1), PieceCol(1), kBlack), GlyphOf(177));
                  for (uint32_t p : shot.pixels) {
                    ASSERT_TRUE(p == kBlack || p == kGrey || p == 0xFFFFFF) << std::hex << p;
                  }
                  WindowDriver::Press(SDLK_F1);
                })
      .OnScreen("QUIT?", [] { WindowDriver::Type("y"); });
  EXPECT_EQ(run.Run("m"), 0);
  EXPECT_TRUE(run.ScriptDone());
}

// With ZANTHE_SCREENSHOT set, the window as it is now goes to that PNG file (the README's picture).
void SaveScreenshot() {
  const char* path = std::getenv("ZANTHE_SCREENSHOT");
  if (path == nullptr || path[0] == '\0') return;
  const Shot shot = WindowDriver::TakeShot();
  EXPECT_TRUE(WritePng(path, shot.pixels.data(), shot.width, shot.height, shot.width)) << path;
}

// The first empty square, by displayed row and column; (0, 0) when the board is full.
std::pair<int, int> EmptySquare() {
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      const uint8_t ch = WindowDriver::At(PieceRow(r), PieceCol(c)).ch;
      if (ch != 1 && ch != 2) return {r, c};
    }
  return {0, 0};
}

TEST(WindowGameTest, AWholeGameAgainstTheComputerWithClicksThenTheBlinkingResult) {
  testing::TempDir dir;
  WindowDriver run;
  AnswerSetup(run);
  // The cursor-down key shortens the pause between computer moves to its least.
  run.OnScreen("YOUR MOVE?", [] {
    for (int i = 0; i < 12; ++i) WindowDriver::Press(SDLK_DOWN);
  });
  int moves = 0;
  bool over = false;
  // Each turn of WHITE: a click on the first empty square, until the game ends.
  std::function<void()> play;
  const auto turn = [&] {
    char line[32];
    std::snprintf(line, sizeof line, "MOVE:%5d  PLAYER: WHITE", 2 * moves + 1);
    return WindowDriver::ScreenShows("GAME NUMBER 1 IN") ||
           (WindowDriver::ScreenShows("YOUR MOVE?") && WindowDriver::ScreenShows(line));
  };
  play = [&] {
    if (WindowDriver::ScreenShows("GAME NUMBER 1 IN")) {
      over = true;
      return;
    }
    const auto [r, c] = EmptySquare();
    if (moves == 2) SaveScreenshot();
    ASSERT_NE(r, 0);
    WindowDriver::Click(PieceRow(r), PieceCol(c) + 1);  // anywhere on the square's block
    ++moves;
    if (moves < 6) run.When(turn, play, 0.3);
  };
  run.When(turn, play, 0.3);
  // The result blinks: sampled for a while, it shows and hides.
  std::set<bool> resultShown;
  run.When(
      [&] {
        if (!WindowDriver::ScreenShows("PRESS ANY KEY FOR NEXT GAME")) return false;
        const Shot shot = WindowDriver::TakeShot();
        int col = 1;
        while (col < 80 && WindowDriver::At(22, col).ch == ' ') ++col;
        const uint32_t fg = TextColour(WindowDriver::At(22, col).attr & 15);
        resultShown.insert(shot.CellBits(22, col, fg) != std::vector<uint8_t>(kGlyphHeight, 0));
        return resultShown.size() == 2;
      },
      [] {
        // A click on the margin is no click: the next game does not start.
        WindowDriver::ClickPixel(2, 2);
      },
      0);
  run.When([] { return true; },
           [] {
             EXPECT_TRUE(WindowDriver::ScreenShows("PRESS ANY KEY FOR NEXT GAME"));
             WindowDriver::Press(SDLK_F1);
           },
           0.5);
  run.OnScreen("QUIT?", [] { WindowDriver::Type("y"); });
  EXPECT_EQ(run.Run(""), 0);
  EXPECT_TRUE(run.ScriptDone()) << WindowDriver::Dump();
  EXPECT_TRUE(over) << "the game came to its end";
  EXPECT_EQ(resultShown.size(), 2u) << "the result blinks";
  EXPECT_FALSE(dir.Exists("VORLIN.TMP"));
  // The game was counted: draws, WHITE's and BLACK's wins add up to one.
  int tie = -1;
  int white = -1;
  int black = -1;
  ASSERT_EQ(std::sscanf(dir.Read("VORLIN.SCR").c_str(), "%d %d %d", &tie, &white, &black), 3);
  EXPECT_EQ(tie + white + black, 1);
}

TEST(WindowGameTest, HelpCoversTheScreenAndEscRestoresItPixelForPixel) {
  testing::TempDir dir;
  WindowDriver run;
  AnswerSetup(run);
  Shot before;
  run.OnScreen("YOUR MOVE?", [&] {
    before = WindowDriver::TakeShot();
    WindowDriver::Press(SDLK_F5);
  });
  run.OnScreen("ESC GOES BACK TO THE GAME", [&] {
    const Shot help = WindowDriver::TakeShot();
    EXPECT_NE(help.pixels, before.pixels);
    WindowDriver::Press(SDLK_ESCAPE);
  });
  run.When([] { return !WindowDriver::ScreenShows("ESC GOES BACK TO THE GAME"); },
           [&] {
             const Shot after = WindowDriver::TakeShot();
             // Rows 1 to 22, all but the cursor's cell (its blink phase may differ).
             int differing = 0;
             for (int row = 1; row <= 22; ++row)
               for (int col = 1; col <= 80; ++col) {
                 if (row == CursorRow() && col == CursorCol()) continue;
                 for (int y = 0; y < kGlyphHeight; ++y)
                   for (int x = 0; x < kGlyphWidth; ++x)
                     differing +=
                         after.CellPixel(row, col, x, y) != before.CellPixel(row, col, x, y);
               }
             EXPECT_EQ(differing, 0);
             WindowDriver::Press(SDLK_F1);
           });
  run.OnScreen("QUIT?", [] { WindowDriver::Type("y"); });
  EXPECT_EQ(run.Run(""), 0);
  EXPECT_TRUE(run.ScriptDone());
}

// Leaving during a game stores it: F1 then Y, or closing the window (a hang-up).
TEST(WindowGameTest, QuittingOrClosingTheWindowDuringAGameStoresIt) {
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "closing the window" : "F1 then Y");
    testing::TempDir dir;
    WindowDriver run;
    AnswerSetup(run);
    run.OnScreen("YOUR MOVE?", [] { WindowDriver::Click(PieceRow(2), PieceCol(2)); });
    run.When(
        [] {
          return WindowDriver::ScreenShows("YOUR MOVE?") && WindowDriver::ScreenShows("MOVE:    3");
        },
        [close] {
          if (close) {
            WindowDriver::CloseWindow();
          } else {
            WindowDriver::Press(SDLK_F1);
          }
        });
    if (!close) run.OnScreen("QUIT?", [] { WindowDriver::Type("y"); });
    EXPECT_EQ(run.Run(""), 0);
    EXPECT_TRUE(run.ScriptDone());
    EXPECT_TRUE(dir.Exists("VORLIN.TMP"));
    EXPECT_TRUE(dir.Exists("VORLIN.SET"));
  }
}

// Closed on the title screen or at a set-up question, before any game: the program leaves in
// order without waiting for a key, and there is no game to store.
TEST(WindowGameTest, ClosingTheWindowBeforeAnyGameLeavesInOrder) {
  for (const char* screen : {"PRESS SPACE BAR TO BEGIN-", "NO. OF BOARD ROWS (3,4,5,6)? "}) {
    SCOPED_TRACE(screen);
    testing::TempDir dir;
    WindowDriver run;
    if (std::string(screen) != "PRESS SPACE BAR TO BEGIN-") {
      run.OnScreen("PRESS SPACE BAR TO BEGIN-", [] { WindowDriver::Type(" "); });
    }
    run.OnScreen(screen, [] { WindowDriver::CloseWindow(); });
    EXPECT_EQ(run.Run(""), 0);
    EXPECT_TRUE(run.ScriptDone());
    EXPECT_FALSE(dir.Exists("VORLIN.TMP"));
  }
}

}  // namespace
}  // namespace zanthe
