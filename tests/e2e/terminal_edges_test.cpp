// The real binary at the edges of a real terminal: suspend and continue, stop signals, input cut
// in two, the cursor, a too-small window, repainting, terminals that cannot be driven.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "support/terminal_screen.h"
#include "support/tmux_session.h"
#include "support/typist.h"

namespace zanthe {
namespace {

using testing::Think;
using testing::TmuxSession;

void Sleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

class TerminalEdgesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  // From the title screen to WHITE's first move prompt on a 4 x 4 board.
  static void ToFirstMove(TmuxSession& term) {
    ASSERT_TRUE(testing::Answer(term, "PRESS SPACE BAR TO BEGIN-", " ")) << term.Capture();
    ASSERT_TRUE(testing::TypeSetup(term, {"4", "5", "n", "1", "1"})) << term.Capture();
    ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
    Think();
  }
  static void QuitWithF1(TmuxSession& term) {
    term.SendKeys("F1");
    ASSERT_TRUE(testing::Answer(term, "QUIT?", "y")) << term.Capture();
  }
  testing::TempDir dir;
};

TEST_F(TerminalEdgesTest, CtrlZGivesTheTerminalBackAndFgRedrawsTheGame) {
  // An interactive shell with job control, as a player has.
  TmuxSession term("bash --norc --noprofile -i", dir.path());
  ASSERT_TRUE(term.WaitUntil([](const std::string& s) { return !s.empty(); })) << term.Capture();
  Sleep(300);
  term.SendLiteral(std::string(ZANTHE_BINARY) + " S");
  term.SendKeys("Enter");
  ToFirstMove(term);
  EXPECT_EQ(term.Display("#{mouse_any_flag}#{alternate_on}"), "11");

  term.SendKeys("C-z");
  ASSERT_TRUE(term.WaitFor("Stopped")) << term.Capture();
  // Stopped: mouse reporting off and the shell's own screen back.
  EXPECT_EQ(term.Display("#{mouse_any_flag}#{alternate_on}#{cursor_flag}"), "001");
  EXPECT_EQ(term.Capture().find("YOUR MOVE?"), std::string::npos) << term.Capture();

  term.SendLiteral("fg");
  term.SendKeys("Enter");
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("F1=QUIT F2=SOUND")) << term.Capture();
  EXPECT_EQ(term.Display("#{mouse_any_flag}#{alternate_on}"), "11");
  // The game goes on where it was: the move prompt takes a move.
  Think();
  term.SendLiteral("11");
  ASSERT_TRUE(term.WaitFor("MOVE:    2  PLAYER: BLACK", std::chrono::seconds(20)))
      << term.Capture();
}

TEST_F(TerminalEdgesTest, StopSignalsStoreTheGameRestoreTheTerminalAndEndByTheSignal) {
  struct Case {
    const char* name;
    const char* send;  // tmux keys, or a kill command run by the test
    int status;
  };
  const Case cases[] = {
      {"Ctrl-backslash", "C-\\\\", 131},
      {"two SIGTERMs at once", "kill -TERM $(cat pid); kill -TERM $(cat pid)", 143},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir caseDir;
    // The wrapper records the terminal modes before and after, and the game's process id; the
    // shell traps the signals so that it lives on to report the status.
    const std::string command =
        "trap : INT QUIT TERM; stty -g > before.txt; sh -c 'echo $$ > pid; exec " +
        std::string(ZANTHE_BINARY) + " S'; status=$?; stty -g > after.txt; (exit $status)";
    TmuxSession term(command, caseDir.path());
    ToFirstMove(term);
    term.SendLiteral("14");
    ASSERT_TRUE(term.WaitFor("MOVE:    3")) << term.Capture();
    Think();
    const std::string send = c.send;
    if (send.rfind("kill", 0) == 0) {
      testing::Shell("cd '" + caseDir.path() + "' && " + send);
    } else {
      term.SendKeys(send);
    }
    ASSERT_TRUE(term.WaitFor("EXITED=" + std::to_string(c.status))) << term.Capture();
    EXPECT_EQ(caseDir.Read("before.txt"), caseDir.Read("after.txt"));
    EXPECT_EQ(term.Display("#{mouse_any_flag}#{alternate_on}"), "00");
    // The game was stored whole, and no temporary file was left beside the state files.
    const std::string game = caseDir.Read("VORLIN.TMP");
    ASSERT_GE(game.size(), 2u);
    EXPECT_EQ(game.substr(game.size() - 2), "\r\n");
    const std::string left =
        testing::Shell("cd '" + caseDir.path() + "' && LC_ALL=C ls -A | tr '\\n' ' '");
    EXPECT_EQ(left, ".state VORLIN.SCR VORLIN.SET VORLIN.TMP after.txt before.txt pid ");
  }
}

TEST_F(TerminalEdgesTest, AFunctionKeyCutInTwoByASlowLineStillOpensHelp) {
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path());
  ToFirstMove(term);
  term.SendHex("1b");  // F5 as "\e[15~", the Esc arriving 50 ms before the rest
  Sleep(50);
  term.SendHex("5b 31 35 7e");
  ASSERT_TRUE(term.WaitFor("ESC TO EXIT")) << term.Capture();
  Think();
  testing::PressEscape(term);
  ASSERT_TRUE(term.WaitUntil([](const std::string& s) {
    return s.find("ESC TO EXIT") == std::string::npos;
  })) << term.Capture();
  // No move was played meanwhile, and Esc alone still counts as Esc: F1 and Esc leave.
  EXPECT_NE(term.Capture().find("MOVE:    1"), std::string::npos) << term.Capture();
  term.SendKeys("F1");
  ASSERT_TRUE(term.WaitFor("QUIT?")) << term.Capture();
  Think();
  term.SendKeys("Escape");
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
}

TEST_F(TerminalEdgesTest, TheTerminalCursorSitsWhereTypingGoes) {
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path());
  ToFirstMove(term);
  const testing::TermScreen screen(term.Capture());
  const auto [row, col] = screen.Find("YOUR MOVE?");
  ASSERT_NE(row, 0) << term.Capture();
  // Right after the prompt, before any digit is typed.
  const std::string expected = std::to_string(col - 1 + 11) + "," + std::to_string(row - 1);
  EXPECT_EQ(term.Display("#{cursor_x},#{cursor_y}"), expected) << term.Capture();
  term.SendLiteral("1");
  ASSERT_TRUE(term.WaitFor("YOUR MOVE? 1")) << term.Capture();
  Sleep(100);
  const std::string afterDigit = std::to_string(col - 1 + 12) + "," + std::to_string(row - 1);
  EXPECT_EQ(term.Display("#{cursor_x},#{cursor_y}"), afterDigit) << term.Capture();

  // F3 and F4 rewrite the players' field at the end of row 24; the cursor comes back to the
  // prompt. F4 makes BLACK a keyboard player; at BLACK's prompt F3 hands WHITE to the computer
  // and back.
  auto cursorAfter = [&](const char* key, const char* shown, const std::string& cursor) {
    term.SendKeys(key);
    ASSERT_TRUE(term.WaitFor(shown)) << term.Capture();
    Sleep(100);
    EXPECT_EQ(term.Display("#{cursor_x},#{cursor_y}"), cursor) << key << "\n" << term.Capture();
  };
  cursorAfter("F4", "F4:BLACK=KBD", afterDigit);
  term.SendLiteral("1");
  ASSERT_TRUE(term.WaitFor("MOVE:    2  PLAYER: BLACK")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  Think();
  const auto [blackRow, blackCol] = testing::TermScreen(term.Capture()).Find("YOUR MOVE?");
  ASSERT_NE(blackRow, 0) << term.Capture();
  const std::string blackPrompt =
      std::to_string(blackCol - 1 + 11) + "," + std::to_string(blackRow - 1);
  cursorAfter("F3", "F3:WHITE=CMP", blackPrompt);
  cursorAfter("F3", "F3:WHITE=KBD", blackPrompt);
}

TEST_F(TerminalEdgesTest, WhereTheWindowCouldStartTheSizeNoticeSaysSo) {
  const struct {
    const char* environment;
    bool offered;
  } cases[] = {
      {"DISPLAY=:99 WAYLAND_DISPLAY=", true},
      {"DISPLAY= WAYLAND_DISPLAY=wayland-9", true},
      {"DISPLAY= WAYLAND_DISPLAY=", false},
      {"DISPLAY=:99 ZANTHE_FONTS=/nonexistent/font.psf", false},  // the window has no font
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    testing::TempDir caseDir;
    // The shell traps Ctrl-C's SIGINT, so that it lives on to report the game's status.
    TmuxSession term(std::string("trap : INT; ") + c.environment + " " + ZANTHE_BINARY + " S",
                     caseDir.path(), 80, 24);
    ASSERT_TRUE(term.WaitFor("CTRL-C LEAVES AND KEEPS THE GAME FOR THE NEXT START."))
        << term.Capture();
    Sleep(100);
    EXPECT_EQ(term.Capture().find("zanthe --window SHOWS THE GAME AT ITS SIZE, IN A WINDOW OF ITS "
                                  "OWN.") != std::string::npos,
              c.offered)
        << term.Capture();
    term.SendKeys("C-c");
    ASSERT_TRUE(term.WaitFor("EXITED=130")) << term.Capture();
  }
}

TEST_F(TerminalEdgesTest, KeysTypedWhileTheWindowIsTooSmallAreDropped) {
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path());
  ASSERT_TRUE(testing::Answer(term, "PRESS SPACE BAR TO BEGIN-", " ")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "NO. OF BOARD ROWS", "4")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("NO. OF PIECES")) << term.Capture();
  Think();
  term.Resize(79, 25);
  ASSERT_TRUE(term.WaitFor("(NOW 79 x 25)")) << term.Capture();
  EXPECT_TRUE(term.WaitFor("CTRL-C LEAVES AND KEEPS THE GAME")) << term.Capture();
  term.SendLiteral("5");
  Sleep(300);
  term.Resize(80, 25);
  ASSERT_TRUE(term.WaitFor("NO. OF PIECES")) << term.Capture();
  Think();
  // The "5" never reached the question: it still waits, and takes its answer now.
  EXPECT_EQ(term.Capture().find("ALLOW COMPUTER TO OFFER DRAWS"), std::string::npos)
      << term.Capture();
  term.SendLiteral("5");
  ASSERT_TRUE(term.WaitFor("ALLOW COMPUTER TO OFFER DRAWS")) << term.Capture();
}

TEST_F(TerminalEdgesTest, ASmallWindowIsAskedOnceToBecomeEightyByTwentyFive) {
  // The pane's output is recorded from before the game starts.
  TmuxSession term(std::string("sleep 1; ") + ZANTHE_BINARY + " S", dir.path(), 80, 24);
  testing::Shell("tmux -L " + term.name() + " pipe-pane -t main 'cat > " + dir.path() +
                 "/output.bin'");
  ASSERT_TRUE(term.WaitFor("(NOW 80 x 24)")) << term.Capture();
  term.Resize(70, 20);
  ASSERT_TRUE(term.WaitFor("(NOW 70 x 20)")) << term.Capture();
  term.Resize(80, 25);
  ASSERT_TRUE(term.WaitFor("PRESS SPACE BAR TO BEGIN-")) << term.Capture();
  Think();
  term.SendKeys("F1");
  const std::string output = dir.Read("output.bin");
  size_t count = 0;
  for (size_t at = output.find("\033[8;25;80t"); at != std::string::npos;
       at = output.find("\033[8;25;80t", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 1u);
}

TEST_F(TerminalEdgesTest, CtrlLRepaintsWhatAnotherProgramWroteOver) {
  // A background job writes over the screen while the game waits at its move prompt.
  TmuxSession term(std::string("(sleep 8; printf '\\033[5;1HSCRIBBLE') & ") + ZANTHE_BINARY + " S",
                   dir.path());
  ToFirstMove(term);
  ASSERT_TRUE(term.WaitFor("SCRIBBLE", std::chrono::seconds(15))) << term.Capture();
  term.SendKeys("C-l");
  ASSERT_TRUE(term.WaitUntil([](const std::string& s) {
    return s.find("SCRIBBLE") == std::string::npos;
  })) << term.Capture();
  // Ctrl-L is the terminal's own: the prompt still waits for its first digit.
  EXPECT_NE(term.Capture().find("YOUR MOVE?"), std::string::npos) << term.Capture();
  EXPECT_NE(term.Capture().find("MOVE:    1"), std::string::npos) << term.Capture();
}

TEST_F(TerminalEdgesTest, ClicksOutsideTheCentredScreenAreIgnored) {
  // At 100 x 31 the screen's top left cell is pane cell (4, 11); the level question is on the
  // screen's first row.
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path(), 100, 31);
  ASSERT_TRUE(testing::Answer(term, "PRESS SPACE BAR TO BEGIN-", " ")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "NO. OF BOARD ROWS", "4")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "NO. OF PIECES", "5")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "ALLOW COMPUTER TO OFFER DRAWS", "n")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "WHITE HOME ROW AT TOP", "1")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)?")) << term.Capture();
  Think();
  const testing::TermScreen screen(term.Capture());
  const auto [row, col] = screen.Find("(1,2,3,4,5,6,7,8,9)");
  ASSERT_EQ(row, 4) << term.Capture();
  // Above the screen, in the column of the "5": once taken as a click on the screen's first row.
  testing::Click(term, 2, col + 9);
  Sleep(600);
  EXPECT_EQ(term.Capture().find("YOUR MOVE?"), std::string::npos) << term.Capture();
  // The same column on the question's own row answers it.
  testing::Click(term, row, col + 9);
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  EXPECT_NE(term.Capture().find("F7/F8=LEVEL (5)"), std::string::npos) << term.Capture();
}

TEST_F(TerminalEdgesTest, AHugeWindowSizeMidGameIsSurvivedAndTheScreenComesBack) {
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path());
  ToFirstMove(term);
  // tmux windows stop at 10000 columns; the kernel takes any size up to 65535.
  const std::string tty = term.Display("#{pane_tty}");
  for (const char* size : {"rows 25 cols 40000", "rows 40000 cols 25", "rows 5000 cols 5000"}) {
    testing::Shell("stty -F " + tty + " " + size);
    Sleep(700);
  }
  testing::Shell("stty -F " + tty + " rows 25 cols 80");
  term.Resize(81, 25);  // tmux sends its own size again
  term.Resize(80, 25);
  ASSERT_TRUE(term.WaitFor("F1=QUIT F2=SOUND")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("YOUR MOVE?")) << term.Capture();
  Think();
  term.SendLiteral("11");
  ASSERT_TRUE(term.WaitFor("MOVE:    2  PLAYER: BLACK", std::chrono::seconds(20)))
      << term.Capture();
}

TEST_F(TerminalEdgesTest, StartedWithStandardErrorClosedNoFileTakesItsPlace) {
  TmuxSession term(std::string(ZANTHE_BINARY) + " S 2>&-", dir.path());
  ToFirstMove(term);
  QuitWithF1(term);
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
  // The state files hold only their numbers; the log lines went to the log.
  for (const char* name : {"VORLIN.SET", "VORLIN.SCR"}) {
    const std::string contents = dir.Read(name);
    EXPECT_FALSE(contents.empty()) << name;
    EXPECT_EQ(contents.find("zanthe"), std::string::npos) << name << ":\n" << contents;
  }
  EXPECT_NE(dir.Read(".state/zanthe/zanthe.log").find("terminal host started"), std::string::npos);
}

TEST_F(TerminalEdgesTest, ATerminalThatCannotPlaceTheCursorIsRefusedUntouched) {
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path(), 80, 25, "TERM=dumb");
  ASSERT_TRUE(term.WaitFor("EXITED=1")) << term.Capture();
  const std::string shown = term.Capture();
  EXPECT_NE(shown.find("zanthe: TERM=dumb cannot place the cursor"), std::string::npos) << shown;
  // One line naming the program once, and the terminal never switched over.
  EXPECT_EQ(shown.find("zanthe: zanthe"), std::string::npos) << shown;
  EXPECT_EQ(term.Display("#{mouse_any_flag}#{alternate_on}"), "00");
}

}  // namespace
}  // namespace zanthe

namespace zanthe {
namespace {

TEST(TerminalEdgesShellTest, NothingOfTheGameStaysOnTheShellsScreen) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  // Started small and enlarged: tmux once carried part of the game's screen over to the shell's.
  TmuxSession term("bash --norc --noprofile -i", dir.path(), 70, 20);
  ASSERT_TRUE(term.WaitUntil([](const std::string& s) { return !s.empty(); })) << term.Capture();
  Sleep(300);
  term.SendLiteral(std::string("clear; ") + ZANTHE_BINARY + " S; echo LEFT=$?");
  term.SendKeys("Enter");
  ASSERT_TRUE(term.WaitFor("(NOW 70 x 20)")) << term.Capture();
  term.Resize(80, 25);
  ASSERT_TRUE(testing::Answer(term, "PRESS SPACE BAR TO BEGIN-", " ")) << term.Capture();
  ASSERT_TRUE(testing::Press(term, "NO. OF BOARD ROWS", "F1")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "QUIT?", "y")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("LEFT=0")) << term.Capture();
  const std::string shown = term.Capture();
  for (const char* trace : {"QUIT", "\u2592", "F1=", "BOARD ROWS", "ZANTHE"}) {
    EXPECT_EQ(shown.find(trace), std::string::npos) << trace << "\n" << shown;
  }
}

}  // namespace
}  // namespace zanthe
