// The function and cursor keys as events during a game: what each one changes, what it shows on
// the status lines, its limits, and whether it puts the cursor and colour back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "match/status_lines.h"
#include "platform/platform.h"
#include "support/game_fixture.h"

namespace zanthe {
namespace {

using H = ScriptedHost;
using testing::GameFixture;

// Presses function and cursor keys during a game and checks the settings they change and the
// status lines they redraw. Start sets up the game, the handlers, the screen and the key traps;
// Press then sends keys one by one and idles so that the handlers run. The handlers work on the
// global ctx and the host's screen, which the tests read afterwards. A test that changes settings
// directly redraws the screen before relying on it.
class FunctionKeysTest : public GameFixture {
 protected:
  void Start(bool colour) {
    NewGame(4, 5, false, colour);
    InstallEventHandlers();
    DrawGameScreen();
    // Handlers alone are not enough: the keys arrive as events once their traps are switched on.
    for (int k = 1; k <= kTrapKeys; ++k) KeyEvents(TrapKeyAt(k), true);
  }
  // Delivers the keys and lets every handler run.
  void Press(const std::vector<HostInput>& keys) {
    for (const HostInput& key : keys) {
      // A key is queued at the present host time and followed by 20 idle waits, so its handler has
      // run before the next key is sent. This matters where presses build on each other, such as
      // the level and the delay.
      host->At(host->Elapsed(), {key});
      for (int i = 0; i < 20; ++i) IdleWait();
    }
  }
};

std::vector<HostInput> Times(int n, HostInput key) {
  return std::vector<HostInput>(static_cast<size_t>(n), key);
}

// The numbers are the keyboard scan codes of the cursor keys, sent as extended keys.
const HostInput kUp = H::Extended(72), kDown = H::Extended(80);
const HostInput kLeft = H::Extended(75), kRight = H::Extended(77);

// The setup function runs after Start, so its settings replace those of the new game, and check
// sees the screen once the last key has been handled.
struct KeyCase {
  const char* what;
  bool colour;
  std::function<void()> setup;
  std::vector<HostInput> keys;
  std::function<void(const ScriptedHost&)> check;
};

TEST_F(FunctionKeysTest, EachKeyChangesItsSettingWithinItsLimits) {
  auto colours = [](int white, int black, int light) {
    // The three colours are captured by value because the returned function runs long after this
    // call has ended.
    return [=] {
      ctx.settings.whiteColour = static_cast<int16_t>(white);
      ctx.settings.blackColour = static_cast<int16_t>(black);
      ctx.settings.lightSquareColour = static_cast<int16_t>(light);
    };
  };
  auto whiteBecomes = [](int c) {
    return [c](const ScriptedHost& t) {
      EXPECT_EQ(ctx.settings.whiteColour, c);
      // The low four bits of an attribute are the foreground colour.
      EXPECT_EQ(t.At(24, 48).attr & 15, c);  // the face in WHITE's new colour
      EXPECT_EQ(t.At(24, 55).attr & 15, c);  // "F3:WHITE=" too
    };
  };
  auto nothing = [] {};
  // F6 runs through 2 to 7 and starts again at 2, passing over the other side's colour: from 5
  // with BLACK at 4 it gives 6, 7, 2, 3 and then 5.
  const KeyCase cases[] = {
      {"F2 switches the sound off",
       true,
       [] { ctx.settings.soundOn = true; },
       {H::FKey(2)},
       [](const ScriptedHost& t) {
         EXPECT_FALSE(ctx.settings.soundOn);
         // The label names what the next press will do, so it reads SOUND while the sound is off.
         EXPECT_EQ(t.Text(25, 9, 8), "F2=SOUND");
       }},
      {"F2 twice switches it on again", true, [] { ctx.settings.soundOn = true; },
       Times(2, H::FKey(2)),
       [](const ScriptedHost& t) {
         EXPECT_TRUE(ctx.settings.soundOn);
         // The blank at the end wipes the last letter of the longer word SOUND.
         EXPECT_EQ(t.Text(25, 9, 8), "F2=MUTE ");
       }},
      {"F3 hands WHITE to the computer",
       true,
       nothing,
       {H::FKey(3)},
       [](const ScriptedHost& t) {
         EXPECT_EQ(ctx.settings.playerType[1], kCmp);
         EXPECT_EQ(t.Text(24, 55, 25), "F3:WHITE=CMP F4:BLACK=KBD");
       }},
      {"F4 twice gives BLACK back to the keyboard", true, nothing, Times(2, H::FKey(4)),
       [](const ScriptedHost& t) {
         EXPECT_EQ(ctx.settings.playerType[2], kKbd);
         EXPECT_EQ(t.Text(24, 55, 25), "F3:WHITE=KBD F4:BLACK=KBD");
       }},
      // WHITE magenta, BLACK red: F6 gives 6, 7, 2, 3, 5, never BLACK's 4.
      {"F6 once", true, colours(5, 4, 3), {H::FKey(6)}, whiteBecomes(6)},
      {"F6 twice", true, colours(5, 4, 3), Times(2, H::FKey(6)), whiteBecomes(7)},
      {"F6 three times", true, colours(5, 4, 3), Times(3, H::FKey(6)), whiteBecomes(2)},
      {"F6 four times", true, colours(5, 4, 7), Times(4, H::FKey(6)), whiteBecomes(3)},
      {"F6 five times skips red", true, colours(5, 4, 3), Times(5, H::FKey(6)), whiteBecomes(5)},
      {"F6 onto cyan moves the light squares to white",
       true,
       colours(2, 4, 3),
       {H::FKey(6)},
       [](const ScriptedHost&) {
         EXPECT_EQ(ctx.settings.whiteColour, 3);
         // The light squares started at 3, the colour WHITE has just reached, so they give way and
         // become 7.
         EXPECT_EQ(ctx.settings.lightSquareColour, 7);
       }},
      {"F9 skips WHITE's colour",
       true,
       colours(5, 4, 3),
       {H::FKey(9)},
       [](const ScriptedHost& t) {
         // BLACK goes from 4 past WHITE's 5 to 6.
         EXPECT_EQ(ctx.settings.blackColour, 6);
         EXPECT_EQ(t.At(24, 53).attr & 15, 6);
       }},
      {"F9 keeps the neutral colour apart",
       true,
       [] { ctx.settings.neutralColour = 5; },
       {H::FKey(9)},
       [](const ScriptedHost&) {
         // Unlike a clash with WHITE, a clash with the neutral colour does not make BLACK skip:
         // BLACK takes 5 and the neutral colour moves away, to one that is not WHITE's either.
         EXPECT_EQ(ctx.settings.blackColour, 5);
         EXPECT_NE(ctx.settings.neutralColour, ctx.settings.blackColour);
         EXPECT_NE(ctx.settings.neutralColour, ctx.settings.whiteColour);
       }},
      {"F6 and F9 do nothing on a monochrome screen",
       false,
       nothing,
       {H::FKey(6), H::FKey(9)},
       [](const ScriptedHost& t) {
         EXPECT_EQ(ctx.settings.whiteColour, 7);
         EXPECT_EQ(ctx.settings.blackColour, 7);
         // The F6 and F9 labels with their faces, columns 45 to 54, are left blank because the
         // keys have no effect here.
         EXPECT_EQ(t.Text(24, 45, 10), "          ");
       }},
      {"F10 cycles the border 2, 3, ..., 7, 0", true, nothing, Times(7, H::FKey(10)),
       [](const ScriptedHost&) {
         // The border starts at 1, so seven presses give 2, 3, 4, 5, 6, 7 and 0, and the eighth
         // returns to 1.
         EXPECT_EQ(ctx.settings.borderColour, 0);
         EXPECT_EQ(BorderColour(), 0);
       }},
      {"F10 comes round to 1", true, nothing, Times(8, H::FKey(10)),
       [](const ScriptedHost&) { EXPECT_EQ(BorderColour(), 1); }},
      {"F10 on a monochrome screen keeps the border black", false, nothing, Times(3, H::FKey(10)),
       [](const ScriptedHost&) {
         EXPECT_EQ(ctx.settings.borderColour, 0);
         EXPECT_EQ(BorderColour(), 0);
       }},
      {"F7 at level 1 stays at 1",
       true,
       [] { ctx.settings.level = 1; },
       {H::FKey(7)},
       [](const ScriptedHost& t) {
         EXPECT_EQ(ctx.settings.level, 1);
         EXPECT_EQ(t.Text(25, 46, 15), "F7/F8=LEVEL (1)");
       }},
      {"F8 at level 9 stays at 9",
       true,
       [] { ctx.settings.level = 9; },
       {H::FKey(8)},
       [](const ScriptedHost&) { EXPECT_EQ(ctx.settings.level, 9); }},
      {"F8 twice and F7 once from 3",
       true,
       [] { ctx.settings.level = 3; },
       {H::FKey(8), H::FKey(8), H::FKey(7)},
       [](const ScriptedHost& t) {
         // The level goes 3, 4, 5 and back to 4.
         EXPECT_EQ(ctx.settings.level, 4);
         EXPECT_EQ(t.Text(25, 46, 15), "F7/F8=LEVEL (4)");
       }},
      {"cursor up stops at 9.9", true, nothing, Times(120, kUp),
       [](const ScriptedHost& t) {
         // The delay moves in steps of 0.1, so 98 presses span the whole range from 0.1 to 9.9 and
         // 120 are enough from any start. Repeated steps gather rounding error, hence the float
         // comparison.
         EXPECT_FLOAT_EQ(ctx.settings.moveDelay, 9.9f);
         EXPECT_EQ(t.Text(23, 77, 3), "9.9");
       }},
      {"cursor down stops at 0.1", true, nothing, Times(120, kDown),
       [](const ScriptedHost& t) {
         EXPECT_FLOAT_EQ(ctx.settings.moveDelay, 0.1f);
         EXPECT_EQ(t.Text(23, 77, 3), "0.1");
       }},
      {"cursor up then down shows one decimal",
       true,
       [] { ctx.settings.moveDelay = 1.0f; },
       {kUp, kUp, kUp, kDown},
       [](const ScriptedHost& t) { EXPECT_EQ(t.Text(23, 77, 3), "1.2"); }},
      {"cursor left and right are swallowed",
       true,
       nothing,
       {kLeft, kRight, kLeft},
       [](const ScriptedHost&) { EXPECT_TRUE(PollKey().Empty()); }},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.colour);
    c.setup();
    // Start drew the screen with the old settings, so it is drawn again to show those of the setup
    // before the first key.
    DrawGameScreen();
    Press(c.keys);
    c.check(*host);
  }
}

// Every key that writes a status field puts the cursor and the colour back (F3 and F4 too, so
// that the cursor waits where typing goes); F10 moves no cursor but leaves the normal colour.
TEST_F(FunctionKeysTest, HandlersThatWritePutCursorAndColourBackExceptF10) {
  const struct {
    // Numbers 2 to 10 are the function keys, while 11 and 14 stand for cursor up and cursor down.
    int key;
    bool restores;
  } cases[] = {{2, true}, {3, true}, {4, true},   {6, true},  {7, true},
               {8, true}, {9, true}, {10, false}, {11, true}, {14, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("key " + std::to_string(c.key));
    Start(true);
    // A level in the middle of the range lets both F7 and F8 change it, so neither is stopped by a
    // limit.
    ctx.settings.level = 5;
    MoveCursor(12, 40);
    // Yellow on green is not used by the status fields checked in these tests, so a handler that
    // left its own colour behind would be noticed.
    SetColour(14, 2);
    Press({c.key == 11 ? kUp : c.key == 14 ? kDown : H::FKey(c.key)});
    bool restored = CursorRow() == 12 && CursorCol() == 40 && CurrentForeground() == 14 &&
                    CurrentBackground() == 2;
    // The comparison works both ways: F10 fails the test if it does restore everything.
    EXPECT_EQ(restored, c.restores);
  }
}

TEST_F(FunctionKeysTest, StatusLinesShowEveryFieldInItsPlaceAndColour) {
  Start(true);
  // Index 0 counts the ties, 1 WHITE's wins and 2 BLACK's.
  ctx.match.tally[0] = 12;
  ctx.match.tally[1] = 3;
  ctx.match.tally[2] = 4567;
  ctx.settings.level = 6;
  ctx.settings.moveDelay = 2.5f;
  DrawGameScreen();
  EXPECT_EQ(host->Row(25).substr(0, 60),
            "F1=QUIT F2=MUTE  F3/F4=WHITE/BLACK   F5=HELP F7/F8=LEVEL (6)");
  // BLACK's 4567 fills its four-column field completely, so it touches the colon, while WHITE's 3
  // is padded with three blanks.
  EXPECT_EQ(host->Text(24, 1, 43), "MATCHES: TIE:    12  WHITE:   3  BLACK:4567");
  EXPECT_EQ(host->Text(24, 45, 3), "F6=");
  // The two faces are different characters, 2 for WHITE and 1 for BLACK, so the sides can be told
  // apart by more than colour.
  EXPECT_EQ(host->At(24, 48).ch, 2);
  EXPECT_EQ(host->Text(24, 50, 3), "F9=");
  EXPECT_EQ(host->At(24, 53).ch, 1);
  EXPECT_EQ(host->Text(24, 55, 25), "F3:WHITE=KBD F4:BLACK=KBD");
  EXPECT_EQ(host->Text(23, 77, 3), "2.5");
  const struct {
    int row, col, attr;
  } colours[] = {
      {25, 1, 0x17},  {24, 1, 0x15},  {24, 10, 0x12}, {24, 20, 0x17}, {24, 34, 0x14},
      {24, 45, 0x17}, {24, 48, 0x17}, {24, 53, 0x14}, {24, 55, 0x17}, {24, 68, 0x14},
  };
  for (const auto& c : colours)
    EXPECT_EQ(host->At(c.row, c.col).attr, c.attr) << c.row << "," << c.col;
  // A side colour equal to the background is shown on black.
  ctx.settings.whiteColour = 1;
  ShowWhiteColourKey();
  // The usual blue background would give 0x11, a face nobody can see; with black behind it the
  // attribute is 0x01.
  EXPECT_EQ(host->At(24, 48).attr, 0x01);
}

}  // namespace
}  // namespace zanthe
