// The help viewer over a game screen: paging, wrap-around, the window's colours, the screen put
// back cell for cell, and the quiet exits for a missing or empty file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "interface/help_viewer.h"
#include "platform/platform.h"
#include "support/game_fixture.h"
#include "support/setup_script.h"

namespace zanthe {
namespace {

using H = ScriptedHost;
using testing::GameFixture;

// Drives the viewer through a scripted host. Viewer tests fill a game screen, choose which
// VORLIN.DOC can be found, queue keys and screen captures, and then call Show, which blocks until
// the viewer returns. Script steps must be queued before that call, and cells of the open window
// must be copied inside it, because the game screen is back afterwards. Tones, colours and the log
// are compared at the end. The last two tests leave the fixture aside: one plays the real game,
// the other reads the shipped instructions directly.
constexpr uint8_t kBlock = 219;

// A help file of numbered lines "LINE 01", "LINE 02", ... with CRLF line ends.
std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    char line[24];
    // Two-digit padding keeps each line up to 99 at seven characters, so tests can compare exactly
    // seven cells. The buffer holds any int with its CRLF and terminator.
    std::snprintf(line, sizeof line, "LINE %02d\r\n", i);
    text += line;
  }
  return text;
}

class HelpViewerTest : public GameFixture {
 protected:
  // With no fallback directories only the current directory counts; otherwise the missing-file
  // case could find the shipped instructions.
  void SetUp() override { SetHelpDirectories(nullptr, nullptr); }
  // The directories outlive a test, so the build's own are put back for the F5 test, which looks
  // for the shipped file.
  void TearDown() override { SetHelpDirectories(ZANTHE_DATA_DIR, ZANTHE_SOURCE_DIR); }

  // A game screen with something in every cell, in many attributes.
  void BusyScreen(bool colour = true) {
    NewGame(4, 5, false, colour);
    for (int r = 1; r <= 25; ++r) {
      MoveCursor(r, 1);
      for (int c = 1; c <= 80; ++c) {
        // Foregrounds run through 0 to 31 and backgrounds through 0 to 7, so lost attribute bits
        // show up in a cell comparison.
        SetColour((r + c) % 32, c % 8);
        // A step right moves the letter by one and a step down by seven, so a picture put back one
        // row or column off cannot match. Cell (1, 1) gets 'A' + 8, an 'I'.
        WriteChar(static_cast<uint8_t>('A' + (r * 7 + c) % 26));
      }
    }
    // Background 1 is deliberate: the restore test expects 0 after closing, so the viewer must
    // have set the colour itself.
    SetColour(7, 1);
    MoveCursor(12, 40);
  }

  // Runs the viewer; false (with a failure) when it never came back.
  bool Show() {
    // Starts false so that the check after the call proves ShowHelp set it.
    bool ready = false;
    try {
      ShowHelp(ready);
    } catch (const ScriptedExit&) {
      ADD_FAILURE() << "the viewer did not return\n" << host->Dump();
      return false;
    }
    EXPECT_TRUE(ready);
    return true;
  }

  int TonesOf(double frequency) const {
    int n = 0;
    for (const ToneRecord& t : host->Tones())
      if (t.frequency == frequency) ++n;
    return n;
  }

  std::string Blanks(int n) const { return std::string(static_cast<size_t>(n), ' '); }
};

TEST_F(HelpViewerTest, FortyFiveLinesArePagesOfTwentyTwentyAndFiveThenTheFirstAgain) {
  BusyScreen();
  dir.Write("VORLIN.DOC", NumberedLines(45));
  std::string lastPage[20];
  // Steps run in order, each waiting for its own text. The capture of the third page has to stand
  // before the key that leaves it.
  host->OnText(2, 1, "LINE 01", {H::Key(' ')})
      .OnText(2, 1, "LINE 21", {H::Key('\r')})
      .Check([this] { return Text(2, 1, 7) == "LINE 41"; },
             [&] {
               for (int i = 0; i < 20; ++i) lastPage[i] = Text(i + 2, 1, 80);
             })
      .OnText(2, 1, "LINE 41", {H::Extended(80)})  // an arrow key pages on like the space bar
      .OnText(2, 1, "LINE 01", {H::Key(27)});
  ASSERT_TRUE(Show());
  EXPECT_TRUE(host->ScriptDone()) << host->Dump();
  // Row 1 is the title bar, so index 0 is screen row 2. Seven characters and 73 blanks make the
  // full 80 columns.
  EXPECT_EQ(lastPage[0], "LINE 41" + Blanks(73));
  EXPECT_EQ(lastPage[4], "LINE 45" + Blanks(73));
  // Rows 7 to 21 held lines of the page before, so blanks here prove the old text is erased.
  for (int i = 5; i < 20; ++i) EXPECT_EQ(lastPage[i], Blanks(80)) << "row " << i + 2;
  // Opening tone twice (the start and the wrap-around), the closing tone, one page-turn tone per
  // key that was not Esc.
  EXPECT_EQ(TonesOf(2000), 3);
  // Space, Return and the arrow key give one each; Esc gives none.
  EXPECT_EQ(TonesOf(55), 3);
}

TEST_F(HelpViewerTest, TwentyLinesAreOnePageShownAgainWithTheOpeningTone) {
  BusyScreen();
  dir.Write("VORLIN.DOC", NumberedLines(20));
  // The page looks the same after wrapping round, so text could not tell when to send Esc. The
  // repeated opening tone can.
  host->OnText(21, 1, "LINE 20", {H::Key(' ')}).OnTone(2000, {H::Key(27)});
  ASSERT_TRUE(Show());
  EXPECT_TRUE(host->ScriptDone()) << host->Dump();
  // Four tones, each with a silence recorded after it, make eight entries; the tones sit at the
  // even indexes.
  ASSERT_EQ(host->Tones().size(), 8u);
  EXPECT_EQ(host->Tones()[0].frequency, 2000);  // opening
  EXPECT_EQ(host->Tones()[2].frequency, 55);    // the key
  EXPECT_EQ(host->Tones()[4].frequency, 2000);  // opening again: the same page from the top
  EXPECT_EQ(host->Tones()[6].frequency, 2000);  // closing
}

TEST_F(HelpViewerTest, EscRestoresTheScreenCellForCell) {
  BusyScreen();
  dir.Write("VORLIN.DOC", NumberedLines(30));
  // A copy taken before the viewer opens, the reference for both comparisons below.
  ScreenImage before = host->Screen();
  bool statusLinesKept = false;
  host->Check([this] { return Text(2, 1, 7) == "LINE 01"; },
              [&] {
                // Set to true only inside the capture, so a capture that never runs fails the test
                // too.
                statusLinesKept = true;
                for (int r = 23; r <= 25; ++r)
                  for (int c = 1; c <= 80; ++c)
                    if (!(At(r, c) == before.cells[r - 1][c - 1])) statusLinesKept = false;
              })
      .OnText(2, 1, "LINE 01", {H::Key(27)});
  ASSERT_TRUE(Show());
  EXPECT_TRUE(statusLinesKept);
  // Screen positions count from 1 and the saved cells from 0, hence the minus ones.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      ASSERT_EQ(host->At(r, c), before.cells[r - 1][c - 1]) << "cell " << r << "," << c;
  EXPECT_EQ(CurrentForeground(), 7);
  EXPECT_EQ(CurrentBackground(), 0);
}

TEST_F(HelpViewerTest, WindowColoursOnColourAndMonochromeScreens) {
  struct Case {
    bool colour;
    // The high four bits are the background and the low four the foreground: 0x3F is bright white
    // on cyan, 0x74 red on light grey, 0x70 black on light grey, 0x0F bright white on black.
    uint8_t textAttr, barAttr;
  } cases[] = {{true, 0x3F, 0x74}, {false, 0x70, 0x0F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    BusyScreen(c.colour);
    dir.Write("VORLIN.DOC", NumberedLines(3));
    std::string top, bottom;
    Cell text{}, blankBelowText{}, bar{};
    host->Check([this] { return Text(2, 1, 7) == "LINE 01"; },
                [&] {
                  top = Text(1, 1, 80);
                  bottom = Text(22, 1, 80);
                  text = At(2, 1);
                  // Row 10 lies below the three lines of text, so it shows whether unused rows get
                  // the window's colour as well.
                  blankBelowText = At(10, 40);
                  bar = At(1, 1);
                })
        .OnText(2, 1, "LINE 01", {H::Key(27)});
    ASSERT_TRUE(Show());
    // Both bars span the screen: 34 + 12 + 34 and 22 + 36 + 22 are each 80.
    std::string blocks34(34, static_cast<char>(kBlock)), blocks22(22, static_cast<char>(kBlock));
    EXPECT_EQ(top, blocks34 + "INSTRUCTIONS" + blocks34);
    EXPECT_EQ(bottom, blocks22 + "HIT SPACE BAR TO SCROLL, ESC TO EXIT" + blocks22);
    EXPECT_EQ(text.attr, c.textAttr);
    EXPECT_EQ(blankBelowText, (Cell{' ', c.textAttr}));
    EXPECT_EQ(bar.attr, c.barAttr);
  }
}

TEST_F(HelpViewerTest, MissingOrEmptyFileClosesAtOnce) {
  struct Case {
    const char* name;
    bool present;
    int tones2000;  // missing: the closing tone only; empty: opening and closing
  } cases[] = {{"missing", false, 1}, {"empty", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BusyScreen();
    // The missing case has to run first, since nothing in this loop removes the file once it is
    // written.
    if (c.present) dir.Write("VORLIN.DOC", "");
    ScreenImage before = host->Screen();
    // No keys are queued, so a viewer that waited for one would fail here.
    ASSERT_TRUE(Show());
    EXPECT_EQ(TonesOf(2000), c.tones2000);
    EXPECT_EQ(host->Tones().size(),
              2u * static_cast<unsigned>(c.tones2000));  // each followed by its short silence
    for (int r = 1; r <= 25; ++r)
      for (int col = 1; col <= 80; ++col)
        ASSERT_EQ(host->At(r, col), before.cells[r - 1][col - 1]) << r << "," << col;
  }
}

TEST_F(HelpViewerTest, LongLinesAreCutAndCarriageReturnsNeverDrawn) {
  // A line of a few megabytes costs no more than one of a hundred characters.
  for (size_t extra : {20u, 5'000'000u}) {
    SCOPED_TRACE(extra);
    BusyScreen();
    // Any B on the screen would mean the tail was wrapped instead of cut. The last line has no
    // line end and must still appear.
    dir.Write("VORLIN.DOC", std::string(80, 'A') + std::string(extra, 'B') + "\r\nNEXT\r\nLAST");
    std::string rows[3];
    host->Check([this] { return Text(2, 1, 1) == "A"; },
                [&] {
                  for (int i = 0; i < 3; ++i) rows[i] = Text(i + 2, 1, 80);
                })
        .OnText(2, 1, "AAAA", {H::Key(27)});
    ASSERT_TRUE(Show());
    EXPECT_EQ(rows[0], std::string(80, 'A'));
    EXPECT_EQ(rows[1], "NEXT" + Blanks(76));
    EXPECT_EQ(rows[2], "LAST" + Blanks(76));
  }
}

// Something of the name that is no regular file, in the current directory, neither hangs the
// viewer nor hides the installed copy.
TEST_F(HelpViewerTest, ANonRegularFileHereDoesNotHideTheInstalledCopy) {
  std::string installed = dir.path() + "/installed";
  std::filesystem::create_directory(installed);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // viewer looks for it.
  std::ofstream(installed + "/VORLIN.DOC") << "FROM THE DATA DIRECTORY\r\n";
  SetHelpDirectories(installed.c_str(), nullptr);
  const struct {
    const char* what;
    // Returns 0 on success, as the system calls do; the loop asserts it so that a failed set-up is
    // not mistaken for a pass.
    int (*plant)();
  } cases[] = {
      {"FIFO", [] { return mkfifo("VORLIN.DOC", 0600); }},
      {"link to /dev/zero", [] { return symlink("/dev/zero", "VORLIN.DOC"); }},
      {"directory", [] { return mkdir("VORLIN.DOC", 0700); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BusyScreen();
    // Clears what the previous case planted, because creating over an existing name fails. For the
    // link this removes the link and not its target; on the first pass there is nothing to remove,
    // which is no error.
    std::filesystem::remove("VORLIN.DOC");
    ASSERT_EQ(c.plant(), 0);
    host->OnText(2, 1, "FROM THE DATA DIRECTORY", {H::Key(27)});
    ASSERT_TRUE(Show());
    EXPECT_TRUE(host->ScriptDone()) << host->Dump();
  }
}

TEST_F(HelpViewerTest, NoHelpFileIsLoggedWithThePlacesLookedIn) {
  BusyScreen();
  SetHelpDirectories("/nonexistent/share", "/nonexistent/source");
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(Show());
  const std::string log = ::testing::internal::GetCapturedStderr();
  // One newline means exactly one message for the whole call.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("zanthe: no help file VORLIN.DOC in the current directory, "
                     "/nonexistent/share, /nonexistent/source\n"),
            std::string::npos)
      << log;
}

TEST_F(HelpViewerTest, WithoutSoundThePagesTurnSilently) {
  BusyScreen();
  ctx.settings.soundOn = false;
  dir.Write("VORLIN.DOC", NumberedLines(25));
  // Twenty-five lines make two pages, so the space bar really turns one.
  host->OnText(2, 1, "LINE 01", {H::Key(' ')}).OnText(2, 1, "LINE 21", {H::Key(27)});
  ASSERT_TRUE(Show());
  EXPECT_TRUE(host->ScriptDone());
  // Empty means that no silences are recorded either.
  EXPECT_TRUE(host->Tones().empty());
}

TEST_F(HelpViewerTest, FoundInTheFallbackDirectoriesInOrder) {
  BusyScreen();
  std::string installed = dir.path() + "/installed", source = dir.path() + "/source";
  std::filesystem::create_directory(installed);
  std::filesystem::create_directory(source);
  std::ofstream(installed + "/VORLIN.DOC") << "FROM THE DATA DIRECTORY\r\n";
  std::ofstream(source + "/VORLIN.DOC") << "FROM THE SOURCE TREE\r\n";
  struct Case {
    const char* installed;
    const char* source;
    bool inCurrentDir;
    const char* shown;
  } cases[] = {
      {installed.c_str(), source.c_str(), false, "FROM THE DATA DIRECTORY"},
      {nullptr, source.c_str(), false, "FROM THE SOURCE TREE"},
      {"/nonexistent", source.c_str(), false, "FROM THE SOURCE TREE"},
      {installed.c_str(), source.c_str(), true, "FROM HERE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // This case stays last: the file remains in the current directory and would win over both
    // fallbacks in any later case.
    if (c.inCurrentDir) dir.Write("VORLIN.DOC", "FROM HERE\r\n");
    SetHelpDirectories(c.installed, c.source);
    host->OnText(2, 1, c.shown, {H::Key(27)});
    ASSERT_TRUE(Show());
    EXPECT_TRUE(host->ScriptDone()) << host->Dump();
  }
}

// F5 in a running game opens the instructions shipped with the game (found in the source tree,
// since the test runs in an empty directory) while the clocks on the status lines keep running.
TEST(HelpInTheGameTest, F5ShowsTheShippedInstructionsAndPlayGoesOn) {
  testing::TempDir dir;
  H host;
  // The title starts at column 35, after 34 blocks, so this is true only while the window's top
  // bar is showing.
  auto helpOpen = [&host] { return host.Text(1, 35, 12) == "INSTRUCTIONS"; };
  std::string firstLine, clockAtOpen, clockLater;
  testing::StartGame(host);
  // The prompt must come back after Esc before F1 is sent, which proves that play resumed.
  host.OnText(7, 29, "YOUR MOVE?  ", {H::FKey(5)})
      .Check(helpOpen,
             [&] {
               firstLine = host.Text(2, 1, 6);
               clockAtOpen = host.Text(25, 72, 8);
             })
      .When(helpOpen, 2.5, {})
      .Check([] { return true; }, [&] { clockLater = host.Text(25, 72, 8); })
      .When(helpOpen, 0.1, {H::Key(27)})
      .OnText(7, 29, "YOUR MOVE?  ", {H::FKey(1)})
      .OnScreen("QUIT?", H::Keys("y"));
  EXPECT_EQ(host.Run(""), 0) << host.Dump();
  EXPECT_TRUE(host.ScriptDone()) << host.Dump();
  EXPECT_EQ(firstLine, "ZANTHE");
  // The captures lie at least 2.5 seconds apart, so a running clock shown in whole seconds must
  // have changed.
  EXPECT_NE(clockAtOpen, clockLater);
}

TEST(HelpFileTest, ShippedInstructionsArePlainAsciiLinesOfAtMostEightyWithCrLf) {
  // Binary mode keeps the CRLF pairs as they are stored.
  std::ifstream in(std::string(ZANTHE_SOURCE_DIR) + "/VORLIN.DOC", std::ios::binary);
  ASSERT_TRUE(in);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  int lineNumber = 0;
  for (size_t start = 0; start < text.size();) {
    ++lineNumber;
    size_t end = text.find("\r\n", start);
    // Has to stop the test: with end at npos, end + 2 would wrap round to 1 and the loop would
    // start over.
    ASSERT_NE(end, std::string::npos) << "line " << lineNumber << " has no CRLF";
    std::string line = text.substr(start, end - start);
    // The viewer cuts lines at 80 columns, so anything longer would lose text.
    EXPECT_LE(line.size(), 80u) << "line " << lineNumber;
    // The range also rejects tabs and a stray CR or LF inside a line.
    for (char ch : line)
      EXPECT_TRUE(ch >= ' ' && ch <= '~') << "line " << lineNumber << " has code " << int(ch);
    start = end + 2;
  }
  // Every topic the players need is there.
  for (const char* topic : {"OLDEST-PIECE", "YOUR MOVE?", "(Y/N)?", "F10", "ALT+0", "CTRL-D",
                            "NO. OF BOARD ROWS", "NO. OF PIECES", "ALLOW COMPUTER TO OFFER DRAWS",
                            "WHITE HOME ROW", "DIFFICULTY LEVEL", "COUNTDOWN", "VORLIN.SET",
                            "VORLIN.SCR", "VORLIN.TMP", "NO MOUSE", "MONOCHROME", "NO SOUND"})
    EXPECT_NE(text.find(topic), std::string::npos) << topic;
}

}  // namespace
}  // namespace zanthe
