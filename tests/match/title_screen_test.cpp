// Display detection from the host (monochrome or colour) and the command-line letters, and the
// title screen with its spinner, which any key ends.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/game_context.h"
#include "match/title_screen.h"
#include "platform/platform.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

using H = ScriptedHost;

// Each row gives the letters, the adapter, and the colour and sound expected. C beats M in either
// order: "CM" on a monochrome adapter and "m c" on a colour one both end in colour. Letters count
// inside words too, so "MUSIC" holds M, S and C and gives colour without sound, while "xyz" leaves
// the adapter's choice alone.
TEST(TitleScreenTest, LettersDecideColourAndSoundOverTheAdapter) {
  const struct {
    const char* commandLine;
    bool colourAdapter;
    bool colour;
    bool sound;
  } cases[] = {
      {"", true, true, true},        {"", false, false, true},  {"M", true, false, true},
      {"C", false, true, true},      {"m c", true, true, true}, {"CM", false, true, true},
      {"ms", true, false, false},    {"S", true, true, false},  {"MUSIC", true, true, false},
      {"music", false, true, false}, {"D", false, false, true}, {"xyz", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.commandLine + (c.colourAdapter ? "\" colour" : "\" mono"));
    ScriptedOptions o;
    o.colour = c.colourAdapter;
    H host(o);
    host.Attach(c.commandLine);
    // ctx is shared by the whole program, so it is reset here lest one row's settings carry over
    // into the next.
    ctx = GameContext{};
    DetectDisplay();
    EXPECT_EQ(ctx.settings.colourDisplay, c.colour);
    EXPECT_EQ(ColourMode(), c.colour);
    EXPECT_EQ(ctx.settings.soundOn, c.sound);
  }
}

TEST(TitleScreenTest, TitleWaitsASecondThenSpinsUntilAnyKey) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound" : "no sound");
    testing::TempDir dir;
    H host;
    std::string title;
    uint8_t titleAttr = 0;
    double promptAt = 0;
    std::set<uint8_t> spinner;
    // These steps are only queued here and run inside host.Run, so the locals they capture by
    // reference must outlive that call.
    host.Check([&host] { return host.ScreenShows("ZANTHE."); },
               [&] {
                 title = host.Text(1, 1, 8);
                 titleAttr = host.At(1, 1).attr;
               })
        .Check([&host] { return host.ScreenShows("PRESS SPACE BAR TO BEGIN-"); },
               [&] { promptAt = host.Elapsed(); });
    // The spinner cell, looked at for a while.
    for (int i = 0; i < 12; ++i)
      host.When([] { return true; }, 0.03, {})
          .Check([] { return true; }, [&] { spinner.insert(host.At(6, 26).ch); });
    // "q" instead of the space bar the prompt asks for shows that any key will do.
    host.When([] { return true; }, 0.1, H::Keys("q"))
        .OnScreen("NO. OF BOARD ROWS", {H::FKey(1)})
        .OnScreen("QUIT?", H::Keys("Y"));
    ASSERT_EQ(host.Run(sound ? "" : "S"), 0) << host.Dump();
    // Without this a step that never ran would leave title, promptAt or spinner at its initial
    // value.
    ASSERT_TRUE(host.ScriptDone());
    EXPECT_EQ(title, "ZANTHE. ");
    EXPECT_EQ(titleAttr, 0x1E);  // yellow on blue
    EXPECT_GE(promptAt, 1.0);
    EXPECT_LT(promptAt, 1.5);
    // The set drops repeats, so three entries mean the cell really changed between the twelve
    // looks.
    EXPECT_GE(spinner.size(), 3u);
    // 179 and 196 are the vertical and horizontal line of code page 437.
    for (uint8_t ch : spinner) EXPECT_TRUE(ch == '/' || ch == '\\' || ch == 179 || ch == 196);
    bool beeped = false;
    for (const ToneRecord& t : host.Tones()) beeped |= t.frequency == 50;
    // Comparing with sound checks both ways: the 50 Hz tone must occur in the first run and be
    // absent in the "S" run.
    EXPECT_EQ(beeped, sound);
  }
}

TEST(TitleScreenTest, MonochromeAdapterGivesMonochromePaletteAndColours) {
  testing::TempDir dir;
  ScriptedOptions o;
  o.colour = false;
  H host(o);
  uint8_t titleAttr = 0;
  host.Check([&host] { return host.ScreenShows("ZANTHE."); },
             [&] { titleAttr = host.At(1, 1).attr; })
      .OnScreen("PRESS SPACE BAR TO BEGIN-", H::Keys(" "))
      .OnScreen("NO. OF BOARD ROWS", {H::FKey(1)})
      .OnScreen("QUIT?", H::Keys("Y"));
  ASSERT_EQ(host.Run(""), 0) << host.Dump();
  // Not even the first frame, drawn before the game has looked at the display, is in colour.
  EXPECT_FALSE(host.PresentedInColour());
  // Attribute 0x07 is foreground 7 on background 0.
  EXPECT_EQ(titleAttr, 0x07);
  // Every one of these entries collapses to 7, even blackColour, so whatever is drawn with them
  // stays visible on background 0.
  for (int16_t entry :
       {ctx.settings.palette->green, ctx.settings.palette->cyan, ctx.settings.palette->red,
        ctx.settings.palette->magenta, ctx.settings.palette->brown, ctx.settings.palette->white,
        ctx.settings.whiteColour, ctx.settings.blackColour, ctx.settings.neutralColour})
    EXPECT_EQ(entry, 7);
  EXPECT_EQ(ctx.settings.bgColour, 0);
  // 15 is 7 with the intensity bit (8) added, so the prompt still stands out without colour.
  EXPECT_EQ(ctx.settings.palette->prompt, 15);
}

}  // namespace
}  // namespace zanthe
