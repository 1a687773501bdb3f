// The function keys in a real terminal larger than the game screen: each one seen on its field of
// the status lines, F10 on the border around the centred screen, and the quit dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "support/temp_dir.h"
#include "support/terminal_screen.h"
#include "support/tmux_session.h"
#include "support/typist.h"

namespace zanthe {
namespace {

using testing::TermCell;
using testing::TermScreen;
using testing::TmuxSession;

// A 90 x 29 terminal: the 80 x 25 screen is centred, two rows down and five columns in.
constexpr int kCols = 90;
constexpr int kRows = 29;
constexpr int kTop = 3;
constexpr int kLeft = 6;

class FunctionKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    term = std::make_unique<TmuxSession>(ZANTHE_BINARY, dir.path(), kCols, kRows);
  }
  // A cell by its row and column on the game screen.
  TermCell Cell(int row, int col) const {
    return TermScreen(term->CaptureStyled()).At(kTop + row - 1, kLeft + col - 1);
  }
  std::string Field(int row, int col, int length) const {
    return TermScreen(term->Capture()).Text(kTop + row - 1, kLeft + col - 1, length);
  }
  // Presses a key and waits until the field reads `text`.
  bool KeyShows(const std::string& key, int row, int col, const std::string& text) const {
    testing::Think();
    term->SendKeys(key);
    return term->WaitUntil([&](const std::string& capture) {
      return TermScreen(capture).Text(kTop + row - 1, kLeft + col - 1,
                                      static_cast<int>(text.size())) == text;
    });
  }
  // Presses a key and waits until a cell's colour (foreground, or background) is `colour`.
  bool KeyColours(const std::string& key, int paneRow, int paneCol, bool background,
                  int colour) const {
    testing::Think();
    term->SendKeys(key);
    return term->WaitUntilStyled([&](const std::string& capture) {
      TermCell cell = TermScreen(capture).At(paneRow, paneCol);
      return (background ? cell.bg : cell.fg) == colour;
    });
  }

  testing::TempDir dir;
  std::unique_ptr<TmuxSession> term;
};

TEST_F(FunctionKeysTest, EachKeyShowsOnItsFieldAndTheQuitBoxRestoresTheScreen) {
  ASSERT_TRUE(term->WaitFor("PRESS SPACE BAR TO BEGIN-")) << term->Capture();
  EXPECT_EQ(TermScreen(term->Capture()).Text(kTop, kLeft, 7), "ZANTHE.");
  testing::Think();
  term->SendLiteral(" ");
  ASSERT_TRUE(testing::TypeSetup(*term)) << term->Capture();
  ASSERT_TRUE(term->WaitFor("YOUR MOVE?")) << term->Capture();
  EXPECT_EQ(Field(25, 1, 8), "F1=QUIT ");

  EXPECT_TRUE(KeyShows("F2", 25, 9, "F2=SOUND")) << term->Capture();
  EXPECT_TRUE(KeyShows("F2", 25, 9, "F2=MUTE ")) << term->Capture();
  EXPECT_TRUE(KeyShows("F4", 24, 55, "F3:WHITE=KBD F4:BLACK=KBD")) << term->Capture();
  EXPECT_TRUE(KeyShows("F4", 24, 55, "F3:WHITE=KBD F4:BLACK=CMP")) << term->Capture();
  EXPECT_TRUE(KeyShows("F8", 25, 46, "F7/F8=LEVEL (2)")) << term->Capture();
  EXPECT_TRUE(KeyShows("F7", 25, 46, "F7/F8=LEVEL (1)")) << term->Capture();
  EXPECT_TRUE(KeyShows("Up", 23, 77, "1.1")) << term->Capture();
  EXPECT_TRUE(KeyShows("Down", 23, 77, "1.0")) << term->Capture();

  // F6 and F9: WHITE's face from white to green, BLACK's from red to magenta, and the player
  // fields with them.
  EXPECT_EQ(Cell(24, 48).fg, 7);
  EXPECT_EQ(Cell(24, 53).fg, 1);
  EXPECT_TRUE(KeyColours("F6", kTop + 23, kLeft + 47, false, 2)) << term->CaptureStyled();
  EXPECT_EQ(Cell(24, 55).fg, 2);
  EXPECT_TRUE(KeyColours("F9", kTop + 23, kLeft + 52, false, 5)) << term->CaptureStyled();
  EXPECT_EQ(Cell(24, 68).fg, 5);

  // F10: the border around the screen from blue to green.
  EXPECT_EQ(TermScreen(term->CaptureStyled()).At(1, 1).bg, 4);
  EXPECT_TRUE(KeyColours("F10", 1, 1, true, 2)) << term->CaptureStyled();
  EXPECT_EQ(TermScreen(term->CaptureStyled()).At(15, 1).bg, 2);
  EXPECT_EQ(TermScreen(term->CaptureStyled()).At(15, kCols).bg, 2);

  // The quit box over the board, answered N: the cells under it come back as they were.
  TermScreen before(term->CaptureStyled());
  testing::Think();
  term->SendKeys("F1");
  ASSERT_TRUE(term->WaitFor("QUIT?")) << term->Capture();
  TermCell quit = Cell(12, 37);
  EXPECT_EQ(quit.ch, U'Q');
  EXPECT_EQ(quit.bg, 1);  // red
  EXPECT_TRUE(quit.blink);
  testing::Think();
  term->SendLiteral("n");
  ASSERT_TRUE(term->WaitUntil([](const std::string& c) {
    return c.find("QUIT?") == std::string::npos;
  })) << term->Capture();
  TermScreen after(term->CaptureStyled());
  for (int row = 11; row <= 13; ++row) {
    for (int col = 35; col <= 45; ++col) {
      const TermCell& b = before.At(kTop + row - 1, kLeft + col - 1);
      const TermCell& a = after.At(kTop + row - 1, kLeft + col - 1);
      EXPECT_TRUE(a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.blink == b.blink)
          << "cell " << row << "," << col;
    }
  }

  // F3 hands WHITE to the computer, which moves for it at once; F3 again takes it back.
  EXPECT_TRUE(KeyShows("F3", 24, 55, "F3:WHITE=CMP")) << term->Capture();
  ASSERT_TRUE(term->WaitFor("MOVE:    2")) << term->Capture();
  EXPECT_TRUE(KeyShows("F3", 24, 55, "F3:WHITE=KBD")) << term->Capture();
  ASSERT_TRUE(term->WaitFor("YOUR MOVE?", std::chrono::seconds(20))) << term->Capture();

  // Y during a game: it is stored, then the program leaves.
  testing::Think();
  term->SendKeys("F1");
  ASSERT_TRUE(testing::Answer(*term, "QUIT?", "y")) << term->Capture();
  ASSERT_TRUE(term->WaitFor("EXITED=0")) << term->Capture();
  EXPECT_TRUE(dir.Exists("VORLIN.TMP"));
  // The colours chosen with F6 and F9 are kept in the settings; the neutral colour, which was
  // WHITE's new green, moved to one that neither side has.
  std::string settings = dir.Read("VORLIN.SET");
  int white = 0, black = 0, neutral = 0, light = 0;
  ASSERT_EQ(std::sscanf(settings.c_str(), "%*d %*d %*s %*d %*d %d %d %d %d", &white, &black,
                        &neutral, &light),
            4)
      << settings;
  EXPECT_EQ(white, 2);
  EXPECT_EQ(black, 5);
  EXPECT_TRUE(neutral >= 2 && neutral <= 7 && neutral != white && neutral != black) << neutral;
  EXPECT_EQ(light, 3);
}

}  // namespace
}  // namespace zanthe
