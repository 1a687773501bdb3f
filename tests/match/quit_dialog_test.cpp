// The F1 quit dialog during a game: which answers quit, Ctrl-D cycling the diagnostics, and the
// screen, cursor and colour under the box coming back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_context.h"
#include "match/quit_dialog.h"
#include "platform/platform.h"
#include "support/game_fixture.h"
#include "support/setup_script.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

using H = ScriptedHost;
using testing::GameFixture;

class QuitDialogTest : public GameFixture {};

std::vector<Cell> Box(const ScriptedHost& host) {
  std::vector<Cell> cells;
  for (int r = 11; r <= 13; ++r)
    for (int c = 35; c <= 45; ++c) cells.push_back(host.At(r, c));
  return cells;
}

TEST_F(QuitDialogTest, YQAndEscQuitAndCtrlDCyclesTheDiagnosticsAndAnswersNo) {
  const struct {
    const char* what;
    HostInput key;
    int traceBefore;
    bool quits;
    int traceAfter;
  } cases[] = {
      {"Y", H::Key('Y'), 0, true, 0},
      {"y", H::Key('y'), 0, true, 0},
      {"Q", H::Key('Q'), 0, true, 0},
      {"q", H::Key('q'), 1, true, 1},
      {"Esc", H::Key(27), 0, true, 0},
      {"N", H::Key('N'), 0, false, 0},
      {"X", H::Key('X'), 2, false, 2},
      {"Enter", H::Key(13), 0, false, 0},
      {"F2 untrapped", H::FKey(2), 0, false, 0},
      {"Ctrl-D from 0", H::Key(4), 0, false, 1},
      {"Ctrl-D from 1", H::Key(4), 1, false, 2},
      {"Ctrl-D from 2", H::Key(4), 2, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NewGame(4, 5);
    ctx.match.clocksRunning = true;  // a game is in progress: the dialog returns
    ctx.settings.traceMode = static_cast<int16_t>(c.traceBefore);
    // Something to cover: a line of text through the box's middle row.
    SetColour(14, 2);
    MoveCursor(12, 30);
    Write("UNDER THE BOX");
    MoveCursor(5, 9);
    SetColour(3, 1);
    const std::vector<Cell> before = Box(*host);
    std::vector<Cell> during;
    host->OnScreen("QUIT?", {c.key}).Check([] { return true; }, [&] { during = Box(*host); });
    QuitKeyHandler();
    EXPECT_EQ(ctx.match.quitRequested, c.quits);
    EXPECT_EQ(ctx.settings.traceMode, c.traceAfter);
    EXPECT_EQ(Box(*host), before);
    EXPECT_EQ(CursorRow(), 5);
    EXPECT_EQ(CursorCol(), 9);
    EXPECT_EQ(CurrentForeground(), 3);
    EXPECT_EQ(CurrentBackground(), 1);
    EXPECT_EQ(host->Text(1, 77, 4), c.quits ? "QUIT" : "    ");
    if (c.quits) {
      EXPECT_EQ(host->At(1, 77).attr, 0x9F);
    }
    ASSERT_EQ(during.size(), 33u);
    EXPECT_EQ(during[0].ch, 177);  // the shaded box in bright white on red
    EXPECT_EQ(during[0].attr, 0x4F);
    EXPECT_TRUE(KeyEventsOn(TrapKey::kF1));
    EXPECT_TRUE(KeyEventsOn(TrapKey::kF5));
  }
}

TEST_F(QuitDialogTest, PromptBlinksInTheBoxWithTheCursorOnItsSecondBlank) {
  for (bool colour : {true, false}) {
    SCOPED_TRACE(colour ? "colour" : "monochrome");
    NewGame(4, 5, false, colour);
    ctx.match.clocksRunning = true;
    int row = 0, col = 0;
    std::string text;
    uint8_t attr = 0;
    host->Check([this] { return host->ScreenShows("QUIT?"); },
                [&] {
                  row = CursorRow();
                  col = CursorCol();
                  text = host->Text(12, 37, 7);
                  attr = host->At(12, 37).attr;
                })
        .OnScreen("QUIT?", H::Keys("N"));
    QuitKeyHandler();
    EXPECT_EQ(text, "QUIT?  ");
    EXPECT_EQ(attr, colour ? 0xCF : 0xF0);  // blinking white on red, blinking black on white
    EXPECT_EQ(row, 12);
    EXPECT_EQ(col, 43);
  }
}

}  // namespace
}  // namespace zanthe

namespace zanthe {
namespace {

// F3 at the quit prompt moves the cursor to the status line; the answer still goes in the box.
TEST(QuitDialogInTheGameTest, TheAnswerIsWrittenInTheBoxAfterAFunctionKey) {
  testing::TempDir dir;
  H host;
  testing::StartGame(host);
  std::string statusLine;
  host.OnText(7, 29, "YOUR MOVE?  ", {H::FKey(1)})
      .OnScreen("QUIT?", {H::FKey(4)})
      .OnText(24, 71, "BLACK=KBD", H::Keys("n"))
      .When([&host] { return !host.ScreenShows("QUIT?"); }, 0.2, {})
      .Check([] { return true; }, [&] { statusLine = host.Row(24); })
      .When([] { return true; }, 0.1, {H::FKey(1)})
      .OnScreen("QUIT?", H::Keys("y"));
  EXPECT_EQ(host.Run(""), 0) << host.Dump();
  EXPECT_TRUE(host.ScriptDone()) << host.Dump();
  EXPECT_EQ(statusLine.substr(54), "F3:WHITE=KBD F4:BLACK=KBD ") << host.Dump();
}

}  // namespace
}  // namespace zanthe
