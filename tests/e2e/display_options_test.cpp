// The command-line letters and NO_COLOR in a real terminal: monochrome by M or by NO_COLOR,
// sound off by S, the mouse off by D, letters in either case.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/temp_dir.h"
#include "support/terminal_screen.h"
#include "support/tmux_session.h"
#include "support/typist.h"

namespace zanthe {
namespace {

using testing::TermScreen;
using testing::TmuxSession;

struct OptionCase {
  const char* name;
  const char* letters;
  const char* environment;
  bool colour;
  bool sound;
  bool mouse;
};

void PrintTo(const OptionCase& c, std::ostream* os) {
  *os << c.name;
}

class DisplayOptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(DisplayOptionsTest, TitleAndStatusLinesFollowTheOptions) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const OptionCase& c = GetParam();
  testing::TempDir dir;
  TmuxSession term(std::string(ZANTHE_BINARY) + " " + c.letters, dir.path(), 80, 25, c.environment);
  ASSERT_TRUE(term.WaitFor("PRESS SPACE BAR TO BEGIN-")) << term.Capture();
  TermScreen title(term.CaptureStyled());
  if (c.colour) {
    EXPECT_EQ(title.At(1, 1).fg, 11);  // bright yellow on blue
    EXPECT_EQ(title.At(1, 1).bg, 4);
    // tmux offers 256 colours: the text colours are the VGA ones, whatever the theme.
    EXPECT_TRUE(title.At(1, 1).vga) << term.CaptureStyled();
  } else {
    // Monochrome is drawn in the terminal's own colours, with attributes only.
    EXPECT_TRUE(title.DefaultColoursOnly()) << term.CaptureStyled();
  }
  testing::Think();
  term.SendLiteral(" ");
  ASSERT_TRUE(term.WaitFor("NO. OF BOARD ROWS")) << term.Capture();

  TermScreen screen(term.CaptureStyled());
  EXPECT_EQ(screen.Monochrome(), !c.colour) << term.CaptureStyled();
  if (!c.colour) {
    EXPECT_TRUE(screen.DefaultColoursOnly()) << term.CaptureStyled();
  }
  // The colour keys of F6 and F9 exist only on a colour screen.
  EXPECT_EQ(screen.Text(24, 45, 9), c.colour ? "F6=\u263B F9=\u263A" : std::string(9, ' '));
  EXPECT_EQ(screen.Text(25, 9, 8), c.sound ? "F2=MUTE " : "F2=SOUND");
  // Whether the program asked the terminal for mouse reports (any motion, SGR coordinates).
  EXPECT_EQ(term.Display("#{mouse_any_flag}#{mouse_sgr_flag}"), c.mouse ? "11" : "00");

  ASSERT_TRUE(testing::Press(term, "NO. OF BOARD ROWS", "F1")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "QUIT?", "y")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
  // Nothing of the game stays on the shell's screen, with or without a second screen.
  EXPECT_EQ(term.Capture().find("F1=QUIT"), std::string::npos) << term.Capture();
  // Nor any of the terminal description's padding marks ("$<50>" in vt100's clear).
  EXPECT_EQ(term.Capture().find("$<"), std::string::npos) << term.Capture();
}

INSTANTIATE_TEST_SUITE_P(
    Options, DisplayOptionsTest,
    ::testing::Values(OptionCase{"plain", "", "", true, true, true},
                      OptionCase{"letter_M", "M", "", false, true, true},
                      OptionCase{"NO_COLOR", "", "NO_COLOR=1", false, true, true},
                      OptionCase{"letter_s", "s", "", true, false, true},
                      OptionCase{"C_wins_over_M", "MSC", "", true, false, true},
                      OptionCase{"letter_d", "d", "", true, true, false},
                      // No colours, no second screen, no mouse: C cannot make colours.
                      OptionCase{"vt100_with_C", "C", "TERM=vt100", false, true, false}),
    [](const ::testing::TestParamInfo<OptionCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace zanthe
