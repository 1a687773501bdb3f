// Both sides on the computer in a real terminal: games follow one another with no key during
// play, only the title key, the set-up answers of the first game and the key that ends the wait
// between games.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "support/typist.h"

namespace zanthe {
namespace {

using std::chrono::seconds;
using testing::TmuxSession;

// The tally of VORLIN.SCR as three numbers; false when the file does not hold exactly them.
bool ReadTally(const testing::TempDir& dir, int tally[3]) {
  std::string text = dir.Read("VORLIN.SCR");
  char expected[80];
  if (std::sscanf(text.c_str(), "%d %d %d", &tally[0], &tally[1], &tally[2]) != 3) return false;
  std::snprintf(expected, sizeof expected, " %-13d %-13d %d \r\n", tally[0], tally[1], tally[2]);
  return text == expected;
}

TEST(ComputerMatchTest, TwoGamesInARowWithNoKeyDuringPlay) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir dir;
  // WHITE on the keyboard for the board questions, the shortest pause, level 2.
  dir.Write("VORLIN.SET",
            " 1             2             .1            2 \r\n"
            " 0 \r\n"
            " 7             4             2             3 \r\n");
  TmuxSession term(std::string(ZANTHE_BINARY) + " S", dir.path());
  ASSERT_TRUE(testing::Answer(term, "PRESS SPACE BAR TO BEGIN-", " ")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "NO. OF BOARD ROWS", "4")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "NO. OF PIECES", "5")) << term.Capture();
  // Once the board is set, WHITE goes to the computer too; the rest is still asked in game 1.
  ASSERT_TRUE(testing::Press(term, "ALLOW COMPUTER TO OFFER DRAWS", "F3")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("F3:WHITE=CMP F4:BLACK=CMP")) << term.Capture();
  testing::GameSetup rest;
  rest.rows = "";
  rest.level = "2";
  ASSERT_TRUE(testing::TypeSetup(term, rest)) << term.Capture();

  ASSERT_TRUE(term.WaitFor("GAME NUMBER 1 IN", seconds(90))) << term.Capture();
  ASSERT_TRUE(term.WaitFor("PRESS ANY KEY FOR NEXT GAME")) << term.Capture();
  int tally[3];
  ASSERT_TRUE(ReadTally(dir, tally)) << dir.Read("VORLIN.SCR");
  EXPECT_EQ(tally[0] + tally[1] + tally[2], 1);
  testing::Think();
  term.SendLiteral(" ");

  // Game 2 starts on the same board with no question at all.
  ASSERT_TRUE(term.WaitFor("GAME:    2  ROUND:    1")) << term.Capture();
  std::string start = term.Capture();
  EXPECT_EQ(start.find("NO. OF BOARD ROWS"), std::string::npos) << start;
  EXPECT_EQ(start.find("DIFFICULTY LEVEL"), std::string::npos) << start;
  EXPECT_NE(start.find("NO. PIECES: 5"), std::string::npos) << start;
  ASSERT_TRUE(term.WaitFor("GAME NUMBER 2 IN", seconds(90))) << term.Capture();
  ASSERT_TRUE(term.WaitFor("PRESS ANY KEY FOR NEXT GAME")) << term.Capture();
  ASSERT_TRUE(ReadTally(dir, tally)) << dir.Read("VORLIN.SCR");
  EXPECT_EQ(tally[0] + tally[1] + tally[2], 2);
  char matches[64];
  std::snprintf(matches, sizeof matches, "MATCHES: TIE:%6d  WHITE:%4d  BLACK:%4d", tally[0],
                tally[1], tally[2]);
  EXPECT_NE(term.Capture().find(matches), std::string::npos) << term.Capture();

  testing::Think();
  term.SendKeys("F1");
  ASSERT_TRUE(testing::Answer(term, "QUIT?", "y")) << term.Capture();
  ASSERT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
  EXPECT_FALSE(dir.Exists("VORLIN.TMP"));
  EXPECT_EQ(dir.Read("VORLIN.SET").substr(0, 47),
            " 2             2             .1            2 \r\n");
}

}  // namespace
}  // namespace zanthe
