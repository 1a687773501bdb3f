// The search trace through the scripted host: try lines on their rows, dimmed once their move
// is taken back, the windows and node figures, and single-stepping.
#include <gtest/gtest.h>

#include <string>

#include "computer/computer_player.h"
#include "computer/position_setup.h"
#include "game/game_context.h"
#include "interface/computer_turn.h"
#include "interface/search_trace.h"
#include "platform/platform.h"
#include "rules/plies.h"
#include "support/game_fixture.h"

namespace zanthe {
namespace {

using H = ScriptedHost;

class SearchTraceTest : public testing::GameFixture {
 protected:
  Move Search() {
    BeginSearch(ctx.gameBoard);
    return SearchBestMove().move;
  }
};

TEST_F(SearchTraceTest, TryLinesWindowsAndFiguresOfALevelOneSearch) {
  NewGame(3, 3);
  ctx.settings.traceMode = 1;
  EXPECT_EQ(TraceRow(1), 10);
  EXPECT_EQ(Search(), Placement(1, 1));
  // The last root move tried, then its last reply; both taken back, so both dim.
  EXPECT_EQ(Text(10, 1, 18), "W 1  9/ 9 -> 3 3 T");
  EXPECT_EQ(At(10, 1).attr, 0x17);
  EXPECT_EQ(Text(11, 1, 2), "B ");
  EXPECT_EQ(Text(11, 3, 6), "2  1/ ");  // the reply was cut off after its first move
  EXPECT_EQ(At(11, 1).attr, 0x14);
  // The root's window before its last move, right of the board, in cyan.
  EXPECT_EQ(Text(10, 45, 13), "     0  32767");
  EXPECT_EQ(At(10, 45).attr, 0x13);
  EXPECT_EQ(Text(2, 1, 45), "L: 1 Q:     0 LO:     0 HI: 32767 BEST:     0");
  EXPECT_EQ(At(2, 1).attr, 0x1F);
  // The board shown last is the game position again: empty.
  EXPECT_EQ(ctx.gameBoard.cell[0][1], 0);
}

TEST_F(SearchTraceTest, TheBrightTryLinesAreThoseOfTheMovesOnThePathFromTheRoot) {
  NewGame(4, 4);
  ctx.settings.traceMode = 1;
  ctx.settings.level = 5;  // long enough for the host to look in many times
  // Seen at a key poll while a reply at ply 2 is made: the root move above it is still made.
  bool rootLineBright = false;
  host->Check(
      [this] {
        return At(TraceRow(2), 1) == (Cell{'B', 0x1C});
      },
      [this, &rootLineBright] {
        rootLineBright = At(TraceRow(1), 1) == Cell{'W', 0x1F};
      });
  Search();
  EXPECT_TRUE(host->ScriptDone());
  EXPECT_TRUE(rootLineBright);
  // Once the search is over, every try line is dim.
  for (int p = 1; p <= 4; ++p) EXPECT_LT(At(TraceRow(p), 1).attr & 0x0F, 8) << p;
}

TEST_F(SearchTraceTest, SingleSteppingWaitsForAFreshKeyAfterEveryTriedMove) {
  NewGame(3, 3);
  SetupError error;
  // WHITE completes row 1 with the first move of the list.
  ASSERT_TRUE(PlayMoveList("1,1 3,1 1,2 3,3", error));
  ctx.settings.traceMode = 2;
  host->OnScreen("W 1  1/ 5 -> 1 3 T", H::Keys(" "), 0.5);
  const double start = host->Elapsed();
  const Move move = Search();
  EXPECT_TRUE(host->ScriptDone());
  EXPECT_GE(host->Elapsed() - start, 0.5);
  EXPECT_EQ(move, Placement(1, 3, kWinScore));
}

TEST_F(SearchTraceTest, TraceOffDrawsNothing) {
  NewGame(3, 3);
  ctx.settings.traceMode = 0;
  Search();
  EXPECT_EQ(Text(10, 1, 18), std::string(18, ' '));
  EXPECT_EQ(Text(2, 1, 20), std::string(20, ' '));
}

}  // namespace
}  // namespace zanthe
