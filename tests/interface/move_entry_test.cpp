// The move dialogue as a table of key sequences: each case waits for the screen, types, and ends
// with the square played or the game-ending command handled.
#include <gtest/gtest.h>

#include "interface/move_entry.h"
#include "match/status_lines.h"
#include "platform/platform.h"
#include "support/game_fixture.h"

namespace zanthe {
namespace {

using H = ScriptedHost;
using testing::GameFixture;

// Plays scripted keys into EnterMove and checks what it leaves in the game context. A case's steps
// pair a text to wait for with the keys sent once it shows; Enter queues them all before calling
// EnterMove, because that call does not return until the dialogue is over. The table test then
// compares the board, moveDone and the match result. The remaining tests cover a refused draw, a
// side handed to the computer during entry, and the look of the prompt.
struct Step {
  const char* waitFor;  // text on WHITE's message line (row 7 of a 4 x 4 board)
  const char* keys;
};

// The row and col are board coordinates, which differ from the typed digits on a flipped board:
// there "11" lands on row 4, column 1. A winner of 0 means the game ended without one, by a draw
// or an abort.
struct Case {
  const char* name;
  std::vector<Step> steps;
  bool flipped;
  int row, col;  // board square expected to hold WHITE's new piece (0: none)
  bool moveDone;
  int winner;  // -1: the game goes on
};

// Twelve characters, so they fill columns 29 to 40. The last blank is the cell where the row digit
// appears, which tells this prompt from "YOUR MOVE? 2", where a row is already held.
const char* kFresh = "YOUR MOVE?  ";

class MoveEntryTest : public GameFixture {
 protected:
  bool Enter(const Case& c) {
    NewGame(4, 5, c.flipped);
    // The piece is BLACK's, so WHITE's count in cell[0][1] still starts at 0.
    Put(2, {{1, 1}});  // an occupied square for the re-prompt case
    int line = c.flipped ? 20 : 7;
    for (const Step& s : c.steps) {
      std::string keys = s.keys;
      std::vector<HostInput> inputs;
      // A capital E in a key string means Esc, so no case can type that letter itself.
      for (char k : keys) inputs.push_back(k == 'E' ? H::Key(27) : H::Key(k));
      // Questions are looked for anywhere on the screen, while the move prompt must stand at
      // column 29 of the message line.
      if (std::string(s.waitFor).find("(Y/N)?") != std::string::npos)
        host->OnScreen(s.waitFor, inputs);
      else
        host->OnText(line, 29, s.waitFor, inputs);
    }
    bool moveDone = false;
    try {
      EnterMove(ctx.gameBoard, moveDone);
    } catch (const ScriptedExit&) {
      // Catching the exit here names the case and dumps the screen, and lets the loop go on to the
      // next case.
      ADD_FAILURE() << c.name << ": stuck\n" << host->Dump();
    }
    return moveDone;
  }
};

// In "57912" on the 4 x 4 board, 5, 7 and 9 are dropped, 1 becomes the row and 2 the column.
TEST_F(MoveEntryTest, KeySequences) {
  const Case cases[] = {
      {"two digits", {{kFresh, "23"}}, false, 2, 3, true, -1},
      {"Esc cancels the row", {{kFresh, "2E"}, {kFresh, "31"}}, false, 3, 1, true, -1},
      {"0 cancels the row", {{kFresh, "20"}, {kFresh, "13"}}, false, 1, 3, true, -1},
      {"digits above N are ignored", {{kFresh, "57912"}}, false, 1, 2, true, -1},
      {"letters are ignored", {{kFresh, "xZ4?4"}}, false, 4, 4, true, -1},
      {"the row survives the abort question",
       {{kFresh, "2!"}, {"ABORT GAME AND START ANOTHER (Y/N)? ", "n"}, {"YOUR MOVE? 2", "3"}},
       false,
       2,
       3,
       true,
       -1},
      {"an occupied square prompts again", {{kFresh, "11"}, {kFresh, "22"}}, false, 2, 2, true, -1},
      {"rows count from the top of the screen", {{kFresh, "11"}}, true, 4, 1, true, -1},
      {"resign answered no",
       {{kFresh, "r"}, {"RESIGN (Y/N)? ", "n"}, {kFresh, "32"}},
       false,
       3,
       2,
       true,
       -1},
      {"resign answered yes", {{kFresh, "f"}, {"RESIGN (Y/N)? ", "y"}}, false, 0, 0, true, 2},
      {"abort answered yes",
       {{kFresh, "!"}, {"ABORT GAME AND START ANOTHER (Y/N)? ", "Y"}},
       false,
       0,
       0,
       false,
       0},
      {"draw offer declined by the offerer",
       {{kFresh, "d"}, {"OFFER A DRAW (Y/N)? ", "n"}, {kFresh, "44"}},
       false,
       4,
       4,
       true,
       -1},
      {"draw offered and accepted",
       {{kFresh, "D"}, {"OFFER A DRAW (Y/N)? ", "y"}, {"ACCEPT A DRAW (Y/N)? ", "y"}},
       false,
       0,
       0,
       true,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool moveDone = Enter(c);
    // A resignation and an accepted draw also count as a finished move although no piece is
    // placed; the abort leaves moveDone false.
    EXPECT_EQ(moveDone, c.moveDone);
    EXPECT_TRUE(host->ScriptDone()) << host->Dump();
    if (c.row > 0) {
      EXPECT_EQ(ctx.gameBoard.cell[c.row][c.col], -1) << host->Dump();
      // Row 0 of the array holds the piece counts, so this also catches a second piece placed
      // elsewhere.
      EXPECT_EQ(ctx.gameBoard.cell[0][1], 1);
    } else {
      EXPECT_EQ(ctx.gameBoard.cell[0][1], 0);
    }
    EXPECT_EQ(ctx.match.gameOver, c.winner >= 0);
    if (c.winner >= 0) {
      EXPECT_EQ(ctx.match.winner, c.winner);
    }
  }
}

// In "d12" the second d must be ignored: if it opened the question again, the digits would not
// reach the prompt and 1,2 would stay empty.
TEST_F(MoveEntryTest, DrawRefusedStartsTheCountdownAndDCannotOfferAgain) {
  Case c{"",
         {{kFresh, "d"},
          {"OFFER A DRAW (Y/N)? ", "y"},
          {"ACCEPT A DRAW (Y/N)? ", "n"},
          {kFresh, "d12"}},
         false,
         1,
         2,
         true,
         -1};
  ctx.roundNumber = 3;
  EXPECT_TRUE(Enter(c));
  EXPECT_TRUE(host->ScriptDone()) << host->Dump();
  EXPECT_TRUE(ctx.drawPending);
  EXPECT_EQ(ctx.drawSide, 2);
  EXPECT_EQ(ctx.gameBoard.cell[1][2], -1);
}

TEST_F(MoveEntryTest, SwitchingTheSideToTheComputerEndsTheEntryWithoutAMove) {
  NewGame(4, 5);
  InstallEventHandlers();
  // With the key traps on, F3 runs its handler while EnterMove is waiting for the column.
  for (int k = 1; k <= kTrapKeys; ++k) KeyEvents(TrapKeyAt(k), true);
  host->OnText(7, 29, kFresh, {H::Key('3'), H::FKey(3)});
  // Starts as true so that the false checked below must have been written by EnterMove.
  bool moveDone = true;
  EnterMove(ctx.gameBoard, moveDone);
  EXPECT_FALSE(moveDone);
  EXPECT_EQ(ctx.settings.playerType[1], kCmp);
  EXPECT_EQ(ctx.gameBoard.cell[0][1], 0);
}

TEST_F(MoveEntryTest, PromptAndEchoLookRight) {
  NewGame(4, 5);
  // Before the first digit the cursor waits where it will show, not on the next row.
  host->Check([this] { return Text(7, 29, 12) == kFresh; },
              [this] {
                EXPECT_EQ(host->Screen().cursorRow, 7);
                // The prompt text with one blank is 11 characters long, and 29 + 11 = 40.
                EXPECT_EQ(host->Screen().cursorCol, 40);
              })
      .When([] { return true; }, 0.3, H::Keys("3"))
      .When([this] { return Text(7, 40, 1) == "3"; }, 0.1, {})
      .Check([] { return true; },
             [this] {
               EXPECT_EQ(Text(7, 29, 11), "YOUR MOVE? ");
               EXPECT_EQ(At(7, 29).attr, 0x1F);  // WHITE bright on blue
               EXPECT_EQ(At(7, 40), (Cell{'3', 0x1F}));
             })
      .When([] { return true; }, 0.1, H::Keys("3"));
  bool moveDone = false;
  EnterMove(ctx.gameBoard, moveDone);
  EXPECT_TRUE(host->ScriptDone());
  EXPECT_TRUE(moveDone);
  // The prompt tone: 100 Hz for half a tick, then the click before the move.
  ASSERT_GE(host->Tones().size(), 2u);
  EXPECT_EQ(host->Tones()[0].frequency, 100);
}

}  // namespace
}  // namespace zanthe
