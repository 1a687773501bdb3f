// What the computer shows and reads while it thinks, through the scripted host: the counter,
// the best-move lines, Esc with and without accepting the best move, "!", a confirmed quit and
// the move played when nothing was found.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "computer/computer_player.h"
#include "computer/position_setup.h"
#include "game/game_context.h"
#include "interface/computer_turn.h"
#include "interface/message_line.h"
#include "interface/search_keys.h"
#include "interface/thinking_display.h"
#include "platform/platform.h"
#include "rules/lines.h"
#include "rules/plies.h"
#include "support/game_fixture.h"

namespace zanthe {
namespace {

using H = ScriptedHost;

// Runs the computer's turn, or single display calls, against the scripted host and checks the
// screen, the tones and the search state. ComputerGame prepares a position with WHITE played by
// the computer; a test then queues keys tied to a search condition and starts ComputerMove or
// SearchBestMove, during which those keys are read. The outcome is read from ctx.search, which the
// search, the key polling and the display share. Script steps must be queued before the search
// starts, since it runs to its end within one call.
class ThinkingDisplayTest : public testing::GameFixture {
 protected:
  // A game of size n played by the computer for WHITE, the moves given already made.
  void ComputerGame(int n, int pieces, const char* moves, int level) {
    NewGame(n, pieces);
    ctx.settings.playerType[1] = kCmp;
    ctx.settings.level = static_cast<int16_t>(level);
    SetupError error;
    // A failed ASSERT leaves this helper but not the test that called it, so the test still runs
    // on after the failure is recorded.
    ASSERT_TRUE(PlayMoveList(moves, error)) << error.view();
    // The figure shown with a best move is built from ctx.lines.score, so the scores are refreshed
    // once the listed moves are on the board.
    UpdateLineScores(ctx.gameBoard, ctx.sideToMove);
  }
  bool Toned(double frequency) const {
    const auto& t = host->Tones();
    // Exact comparison works because the frequencies asked for are whole numbers, which a double
    // holds exactly.
    return std::any_of(t.begin(), t.end(),
                       [frequency](const ToneRecord& r) { return r.frequency == frequency; });
  }
  // Row 0 of the cell array keeps the number of pieces on the board, WHITE's in column 1 and
  // BLACK's in column 2.
  int Pieces() const { return ctx.gameBoard.cell[0][1] + ctx.gameBoard.cell[0][2]; }
};

TEST_F(ThinkingDisplayTest, CounterIsWrittenBeforeTheScreenIsReadAndGrowsPastNineDigits) {
  NewGame(4, 4);
  const int row = MessageLinePosition(kWhite).row;
  // The cursor and colour are set before the counter changes, so the X written later shows whether
  // the counter disturbed them.
  MoveCursor(12, 40);
  SetColour(14, 1);
  ctx.search.evalCount = 5;
  ShowEvalCount();
  ctx.search.evalCount = 6;
  ShowEvalCount();
  // Whatever the program writes next goes where it was about to go, in its colour.
  Write("X");
  // The attribute is background times 16 plus foreground: 1 * 16 + 14 = 0x1E.
  EXPECT_EQ(At(12, 40), (Cell{'X', 0x1E}));
  EXPECT_EQ(Text(row, 1, 15), "EVALS:        6");
  EXPECT_EQ(At(row, 1).attr, 0x17);
  // A count the screen has not seen yet is written before a cell is read back.
  ctx.search.evalCount = 7;
  ShowEvalCount();
  // "EVALS:" takes six columns and the number nine, which puts the last digit in column 15.
  EXPECT_EQ(ReadCell(row, 15).ch, '7');
  // Eleven digits overrun the nine-column field and reach column 17; the blank after them is in
  // column 18.
  ctx.search.evalCount = 12345678901ull;
  ShowEvalCount();
  EXPECT_EQ(Text(row, 1, 18), "EVALS:12345678901 ");
}

TEST_F(ThinkingDisplayTest, BestMoveSlotsRunAlongTheBoardFromTheMessageLine) {
  // 6 x 6: BLACK's message line is row 22 below the board, WHITE's row 3 above it.
  NewGame(6, 6);
  ctx.search.maxDepth = 4;
  // The columns run 2, 3, 4, 5, 6, 1, 2, 3, 4, so slot 1 holds 2,2, slot 2 holds 2,3 and slot 9
  // holds 2,4.
  for (int i = 1; i <= 9; ++i) ctx.search.principalMoves[i] = Placement(2, i % 6 + 1);
  ctx.lines.score[1] = 120;
  ctx.lines.score[2] = 70;
  RootBest() = 0;
  ctx.sideToMove = kBlack;
  for (int i = 1; i <= 9; ++i) ShowBestLine(i);
  // The depth shown is maxDepth - 1. The figure is the opponent's line score plus the root's best
  // minus the mover's own: 120 + 0 - 70 = 50.
  EXPECT_EQ(Text(22, 29, 25), "BEST MOVE (3): 2,2 (50)  ");
  EXPECT_EQ(At(22, 29).attr, 0x1C);  // BLACK bright
  EXPECT_EQ(Text(21, 12, 10), "2,3       ");
  // Slot i lies i - 1 rows from the message line, here upwards: 22 - 8 = 14.
  EXPECT_EQ(Text(14, 12, 10), "2,4       ");
  ctx.sideToMove = kWhite;
  RootBest() = -200;  // 70 + (-200) - 120
  ShowBestLine(1);
  ShowBestLine(2);
  ShowBestLine(9);
  EXPECT_EQ(Text(3, 29, 26), "BEST MOVE (3): 2,2 (-250) ");
  EXPECT_EQ(Text(4, 1, 10), "2,3       ");
  // For WHITE the slots run downwards from row 3 and start at column 1, so slot 9 is on row 3 + 8
  // = 11.
  EXPECT_EQ(Text(11, 1, 10), "2,4       ");
  RootBest() = 50;
  ShowBestLine(1);
  // The scores cancel out: 70 + 50 - 120 = 0.
  EXPECT_EQ(Text(3, 29, 22), "BEST MOVE (3): 2,2 (0)");
  ClearBestLines();
  // From column 29, 52 columns reach the right edge of the 80-column screen.
  EXPECT_EQ(Text(3, 29, 52), std::string(52, ' '));
  EXPECT_EQ(Text(4, 1, 10), std::string(10, ' '));
  EXPECT_EQ(Text(11, 1, 10), std::string(10, ' '));
}

TEST_F(ThinkingDisplayTest, ALevelThreeSearchShowsOneLineFromIterationTwoOnAndOneMorePerIteration) {
  ComputerGame(5, 5, "3,3", 3);
  ctx.sideToMove = kBlack;
  BeginSearch(ctx.gameBoard);
  const int row = MessageLinePosition(kBlack).row;  // below the board: lines go up from column 12
  // Whenever the screen is looked at during the search, the counter is the current count.
  std::string shown, counted;
  host->Check([] { return ctx.search.iterDepth >= 3; },
              [&] {
                shown = Text(row, 1, 15);
                counted = std::to_string(ctx.search.evalCount);
              });
  SearchBestMove();
  // An empty string would mean the check above never ran, and the comparison that follows would
  // prove nothing.
  ASSERT_FALSE(counted.empty());
  EXPECT_EQ(shown, "EVALS:" + std::string(9 - counted.size(), ' ') + counted);
  EXPECT_EQ(Text(row, 29, 15), "BEST MOVE (3): ");
  EXPECT_NE(Text(row - 1, 12, 3), "   ");
  EXPECT_NE(Text(row - 2, 12, 3), "   ");
  // Iterations 2, 3 and 4 fill three slots, on the message line and the two rows above it, so the
  // next row up must still be blank.
  EXPECT_EQ(Text(row - 3, 12, 10), std::string(10, ' '));
  char count[16];
  std::snprintf(count, sizeof count, "%9llu",
                static_cast<unsigned long long>(ctx.search.evalCount));
  EXPECT_EQ(Text(row, 1, 15), std::string("EVALS:") + count);
  // A search at level 3 runs one iteration more than its level.
  EXPECT_EQ(ctx.search.iterations, 4);
}

TEST_F(ThinkingDisplayTest, EscAfterACommitAcceptedPlaysTheCommittedMoveAtOnce) {
  ComputerGame(6, 12, "1,1 6,6 2,2 5,5", 5);
  // Esc is held back until a placement has been committed, because without one no question is
  // asked.
  host->When([] { return ctx.search.iterDepth >= 2 && ctx.search.committed.IsPlacement(); }, 0,
             {H::Key(27)})
      .OnScreen("ACCEPT CURRENT BEST MOVE (Y/N)? ", H::Keys("y"));
  const double start = host->Elapsed();
  ComputerMove(ctx.gameBoard);
  const Move committed = ctx.search.committed;
  EXPECT_TRUE(host->ScriptDone());
  EXPECT_EQ(ctx.search.abortReason, StopReason::kBestAccepted);
  // Accepting the best move sets a reason but leaves abortSearch false, and the committed move is
  // then played.
  EXPECT_FALSE(ctx.search.abortSearch);
  EXPECT_TRUE(Toned(1900));
  EXPECT_TRUE(Toned(1666));
  ASSERT_EQ(committed.kind, 1);
  // Level 5 would take six iterations if left alone.
  EXPECT_LT(ctx.search.iterations, 6);  // stopped before the last iteration ended
  EXPECT_EQ(ctx.gameBoard.cell[committed.row][committed.col], -1);
  // The question was asked on BLACK's line and cleared again; WHITE's report shows the score.
  EXPECT_EQ(Text(MessageLinePosition(kBlack).row, 29, 10), std::string(10, ' '));
  const std::string report = Text(MessageLinePosition(kWhite).row, 29, 12);
  // Both coordinates are single digits on a 6 x 6 board, so the move and its blank take four
  // characters and the bracket is at index 4.
  EXPECT_EQ(report.substr(0, 4),
            std::to_string(committed.row) + "," + std::to_string(committed.col) + " ");
  EXPECT_EQ(report[4], '(');
  EXPECT_GT(host->Elapsed() - start, 0.0);
}

TEST_F(ThinkingDisplayTest, EscAnsweredNoStopsTheTurnWithoutAMove) {
  ComputerGame(6, 12, "1,1 6,6 2,2 5,5", 5);
  host->When([] { return ctx.search.iterDepth >= 2 && ctx.search.committed.IsPlacement(); }, 0,
             {H::Key(27)})
      .OnScreen("ACCEPT CURRENT BEST MOVE (Y/N)? ", H::Keys("n"));
  const int before = Pieces();
  ComputerMove(ctx.gameBoard);
  EXPECT_TRUE(host->ScriptDone());
  EXPECT_TRUE(ctx.search.abortSearch);
  EXPECT_EQ(ctx.search.abortReason, StopReason::kStopped);
  // The count stays at the four pieces of the opening list, although a move had been committed.
  EXPECT_EQ(Pieces(), before);
  EXPECT_TRUE(Toned(1666));
  EXPECT_FALSE(host->ScreenShows("ACCEPT CURRENT BEST MOVE"));
}

TEST_F(ThinkingDisplayTest, EscBeforeAnyCommitAsksNothing) {
  NewGame(4, 4);
  BeginSearch(ctx.gameBoard);
  host->At(0.01, {H::Key(27)});
  // The key polling is called directly, with no search running. The limit on the loop makes an Esc
  // that has no effect fail the test instead of hanging it.
  for (int i = 0; i < 100000 && !ctx.search.abortSearch; ++i) PollSearchKeysNow();
  EXPECT_TRUE(ctx.search.abortSearch);
  EXPECT_EQ(ctx.search.abortReason, StopReason::kStopped);
  // The 1900 tone goes with the question, so it must be absent here, while 1666 sounds for the
  // stop itself.
  EXPECT_FALSE(Toned(1900));
  EXPECT_TRUE(Toned(1666));
  EXPECT_FALSE(host->ScreenShows("ACCEPT CURRENT BEST MOVE"));
}

TEST_F(ThinkingDisplayTest, AbandoningTheGameWithExclamationMark) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "answered Y" : "answered N");
    ComputerGame(6, 12, "1,1 6,6 2,2 5,5", 4);
    host->When([] { return ctx.search.iterDepth >= 2; }, 0, H::Keys("!"))
        .OnScreen("ABORT GAME AND START ANOTHER (Y/N)? ", H::Keys(yes ? "y" : "n"));
    const int before = Pieces();
    ComputerMove(ctx.gameBoard);
    EXPECT_TRUE(host->ScriptDone());
    if (yes) {
      EXPECT_TRUE(ctx.search.abortSearch);
      EXPECT_EQ(ctx.search.abortReason, StopReason::kGameAbandoned);
      EXPECT_EQ(Pieces(), before);
    } else {
      // The search went on to the end and the move was played.
      EXPECT_FALSE(ctx.search.abortSearch);
      // Level 4 gives five iterations, so the question did not cut the search short.
      EXPECT_EQ(ctx.search.iterations, 5);
      EXPECT_EQ(Pieces(), before + 1);
    }
  }
}

TEST_F(ThinkingDisplayTest, AConfirmedQuitStopsTheSearchAtItsFirstPoll) {
  ComputerGame(5, 5, "", 3);
  ctx.match.quitRequested = true;
  ComputerMove(ctx.gameBoard);
  EXPECT_TRUE(ctx.search.abortSearch);
  EXPECT_EQ(ctx.search.abortReason, StopReason::kQuit);
  // No position was evaluated, so the quit request was seen before the search did any scoring.
  EXPECT_EQ(ctx.search.evalCount, 0u);
  EXPECT_EQ(Pieces(), 0);
}

TEST_F(ThinkingDisplayTest, ComputerMoveWaitsOutTheMoveDelayThenPlays) {
  ComputerGame(3, 3, "", 1);
  ctx.settings.moveDelay = 2.5f;
  const double start = host->Elapsed();
  ComputerMove(ctx.gameBoard);
  // The host's clock is compared with a lower bound, since the search may add time of its own to
  // the delay.
  EXPECT_GE(host->Elapsed() - start, 2.5);
  EXPECT_EQ(ctx.gameBoard.cell[1][1], -1);
  EXPECT_EQ(Text(MessageLinePosition(kWhite).row, 29, 8), "1,1 (0) ");
}

TEST_F(ThinkingDisplayTest, NoMoveFoundWhenTheRootHasNoPlacement) {
  NewGame(3, 3);
  // All three of WHITE's pieces are on the board, which leaves no placement to try.
  Put(1, {{1, 1}, {1, 2}, {1, 3}});
  ctx.settings.playerType[1] = kCmp;
  host->OnScreen("NO MOVE FOUND", H::Keys(" "));
  // The result is kNone although no move was made, so that value alone does not show that a piece
  // was placed.
  EXPECT_EQ(ComputerMove(ctx.gameBoard), StopReason::kNone);
  EXPECT_TRUE(host->ScriptDone());
  EXPECT_EQ(Text(2, 1, 13), "NO MOVE FOUND");
  EXPECT_FALSE(ctx.search.committed.IsPlacement());
  EXPECT_EQ(Pieces(), 3);
}

}  // namespace
}  // namespace zanthe
