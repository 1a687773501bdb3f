// The message lines and the questions asked on them, and the small screen and time services.
#include <gtest/gtest.h>

#include "interface/colours.h"
#include "interface/message_line.h"
#include "platform/platform.h"
#include "support/game_fixture.h"

namespace zanthe {
namespace {

using H = ScriptedHost;
using testing::GameFixture;

// Puts messages and questions on a scripted screen, then compares the cells, colours, cursor,
// tones and game state they leave. Answers are queued on the host before the blocking call that
// reads them. Message text starts at column 29, and its row depends on the board: WHITE's line is
// row 7 with four rows, while a board of six has the lines on rows 3 and 22.
class MessageLineTest : public GameFixture {};

TEST_F(MessageLineTest, YesNoEchoDependsOnTheColumnLeft) {
  // The echo must fit before column 80: YES needs three cells, so from 79 only Y and a blank
  // appear, and at 80 just the letter. In the last case the keys before the n are ignored.
  struct Case {
    int col;
    const char* key;
    char answer;
    const char* echo;
  } cases[] = {
      {78, "y", 'Y', "YES"}, {79, "Y", 'Y', "Y "}, {79, "n", 'N', "NO"},
      {80, "Y", 'Y', "Y"},   {80, "N", 'N', "N"},  {50, "xq\r\x1bn", 'N', "NO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    NewGame(4, 5);
    MoveCursor(7, c.col);
    // The delay lets the question start first, since keys already waiting are thrown away.
    host->At(0.1, H::Keys(c.key));
    EXPECT_EQ(AskYesNo(ctx.sideToMove), c.answer);
    std::string shown = Text(7, c.col, static_cast<int>(std::string(c.echo).size()));
    EXPECT_EQ(shown, c.echo);
    EXPECT_EQ(At(7, c.col).attr, 0x1F);  // in WHITE's bright colour
  }
}

TEST_F(MessageLineTest, KeysTypedBeforeTheQuestionAreDiscarded) {
  NewGame(4, 5);
  // The wait ends at 0.2, between the two keys, so only the n arrives while the question is open.
  host->At(0.0, H::Keys("y")).At(0.5, H::Keys("n"));
  // The first key arrives before the question asks; it must not answer it.
  WaitSeconds(0.2);
  MoveCursor(7, 40);
  EXPECT_EQ(AskYesNo(ctx.sideToMove), 'N');
}

TEST_F(MessageLineTest, ShowMessageClearsTheRestOfTheLineAndClearMessageLineBlanksIt) {
  NewGame(6, 6);
  MoveCursor(22, 1);
  // Fills the row so that cleared cells can be told from untouched ones.
  Write(std::string(80, 'x'));
  ShowMessage(2, "HELLO", SideColourMode::kBright);
  EXPECT_EQ(Text(22, 29, 6), "HELLO ");
  EXPECT_EQ(At(22, 29).attr, 0x1C);  // BLACK bright
  // HELLO covers columns 29 to 33, leaving 34 to 80, which is 47 cells.
  EXPECT_EQ(Text(22, 34, 47), std::string(47, ' '));
  EXPECT_EQ(Text(22, 1, 28), std::string(28, 'x'));
  EXPECT_EQ(CursorCol(), 34);
  ClearMessageLine(2);
  EXPECT_EQ(Text(22, 29, 52), std::string(52, ' '));
  EXPECT_EQ(MessageLinePosition(1).row, 3);
}

TEST_F(MessageLineTest, AbortQuestionPutsTheLineBackColoursIncluded) {
  NewGame(4, 5);
  ShowMessage(1, "YOUR MOVE? ", SideColourMode::kBright);
  // Leaves a typed digit at column 40 in another colour, so putting back the text alone would not
  // pass.
  SetColour(14, 1);
  Write("2");
  Cell before[52];
  for (int c = 29; c <= 80; ++c) before[c - 29] = At(7, c);
  host->OnScreen("ABORT GAME AND START ANOTHER (Y/N)? ", H::Keys("n"));
  EXPECT_EQ(AskAbortGame(), 'N');
  for (int c = 29; c <= 80; ++c) EXPECT_EQ(At(7, c), before[c - 29]) << c;
  // Must be fatal, because the next line reads the first entry.
  ASSERT_FALSE(host->Tones().empty());
  EXPECT_EQ(host->Tones()[0].frequency, 1600);
}

TEST_F(MessageLineTest, ResignAnsweredYesByBlackMakesWhiteTheWinner) {
  NewGame(4, 5);
  // Side 2 is BLACK, so the win must go to side 1.
  ctx.sideToMove = 2;
  host->OnScreen("RESIGN (Y/N)? ", H::Keys("y"));
  AskResign();
  EXPECT_TRUE(ctx.match.gameOver);
  EXPECT_EQ(ctx.match.winner, 1);
  EXPECT_EQ(host->Tones()[0].frequency, 900);
}

TEST_F(MessageLineTest, OfferDrawAnsweredNoLeavesNoOffer) {
  NewGame(4, 5);
  host->OnScreen("OFFER A DRAW (Y/N)? ", H::Keys("n"));
  OfferDraw();
  EXPECT_FALSE(ctx.ui.drawOfferPending);
}

TEST_F(MessageLineTest, SavedCursorRestoresPositionAndColour) {
  NewGame(4, 5);
  // Foreground 30 is above 15, so the snapshot has to keep more than four bits of it.
  SetColour(30, 5);
  MoveCursor(12, 34);
  SaveCursorSnapshot();
  // Colour and position are both changed, so the checks cannot pass unless the restore works.
  SetColour(2, 0);
  MoveCursor(1, 1);
  Write("abc");
  RestoreCursorSnapshot();
  EXPECT_EQ(CursorRow(), 12);
  EXPECT_EQ(CursorCol(), 34);
  EXPECT_EQ(CurrentForeground(), 30);
  EXPECT_EQ(CurrentBackground(), 5);
}

TEST(FormatHmsTest, HoursMinutesSeconds) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {{0, "00:00:00"},    {59.9, "00:00:59"},   {3600, "01:00:00"},
               {3725, "01:02:05"}, {359999, "99:59:59"}, {360000, "00:6000:00"}};
  // Fractions are dropped, not rounded: 59.9 shows 59 seconds. 3725 is 3600 + 120 + 5, giving
  // 01:02:05.
  for (const Case& c : cases) EXPECT_EQ(FormatHms(c.seconds).view(), c.text) << c.seconds;
}

TEST_F(MessageLineTest, WaitSecondsWaitsOnTheClock) {
  NewGame(4, 5);
  double start = host->Now();
  WaitSeconds(0);
  EXPECT_LT(host->Now() - start, 0.01);
  WaitSeconds(0.5);
  // The clock may be coarse, so the half second is accepted from about 0.445 up to 0.61.
  EXPECT_GE(host->Now() - start, 0.5 - 1 / 18.2);
  EXPECT_LT(host->Now() - start, 0.5 + 2 / 18.2);
}

}  // namespace
}  // namespace zanthe
