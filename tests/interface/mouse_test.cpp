// The mouse layer: detection, the three click mappings, the trace readout, and the callers that
// take a click (move entry, yes/no questions, the next-game wait) driven through the scripted
// host's presses, moves and releases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/colours.h"
#include "interface/message_line.h"
#include "interface/mouse.h"
#include "interface/move_entry.h"
#include "platform/platform.h"
#include "support/game_fixture.h"
#include "support/setup_script.h"

namespace zanthe {
namespace {

using H = ScriptedHost;
using testing::GameFixture;

class MouseTest : public GameFixture {
 protected:
  void MouseGame(int n, bool flipped = false, ScriptedOptions options = {}) {
    NewGame(n, n, flipped, true, options);
    MouseInit();
  }
  void PointAt(int row, int col) {
    ctx.ui.mouse.row = static_cast<int16_t>(row);
    ctx.ui.mouse.col = static_cast<int16_t>(col);
  }
  // Runs EnterMove for WHITE; false (with a failure) when it got stuck.
  bool Enter() {
    bool moveDone = false;
    try {
      EnterMove(ctx.gameBoard, moveDone);
    } catch (const ScriptedExit&) {
      ADD_FAILURE() << "stuck\n" << host->Dump();
    }
    return moveDone;
  }
};

TEST_F(MouseTest, DetectedOnlyWithAPointerAndWithoutTheDLetter) {
  struct Case {
    bool hostPointer, disabled, present;
  } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hostPointer << c.disabled);
    ScriptedOptions options;
    options.mouse = c.hostPointer;
    NewGame(3, 3, false, true, options);
    ctx.settings.mouseDisabled = c.disabled;
    MouseInit();
    EXPECT_EQ(ctx.ui.mouse.present, c.present);
    MouseShow();
    EXPECT_EQ(ctx.ui.mouse.cursorShown, c.present);
    EXPECT_EQ(host->PointerShown(), c.present);
    MouseHide();
    EXPECT_FALSE(ctx.ui.mouse.cursorShown);
    EXPECT_FALSE(host->PointerShown());
  }
}

TEST_F(MouseTest, SquareAtMouseCoversEachSquaresWholeBlock) {
  struct Case {
    int n, row, col;
    SquarePick square;
  } cases[] = {
      {3, 15, 33, {2, 1}},  // 3 x 3: rows at lines 10, 13, 16, columns at 29, 34, 39
      {3, 19, 33, {0, 0}},  // below the board
      {3, 10, 29, {1, 1}},  // top left corner of the board
      {3, 18, 43, {3, 3}},  // bottom right corner
      {3, 9, 29, {0, 0}},  {3, 10, 28, {0, 0}}, {3, 10, 44, {0, 0}},
      {3, 12, 38, {1, 2}},  // last cell of a block
      {6, 4, 29, {1, 1}},   // 6 x 6: rows from line 4
      {6, 21, 58, {6, 6}}, {6, 22, 58, {0, 0}}, {6, 21, 59, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.n << ": " << c.row << "," << c.col);
    MouseGame(c.n);
    PointAt(c.row, c.col);
    SquarePick p = SquareAtMouse();
    EXPECT_EQ(p.row, c.square.row);
    EXPECT_EQ(p.col, c.square.col);
  }
}

TEST_F(MouseTest, PickLabelTakesOnlyAListedValueOnTheQuestionRow) {
  struct Case {
    const char* name;
    const char* prompt;
    int lo, hi;
    int row, col;
    const char* answer;
  } cases[] = {
      {"a listed value", "NO. OF BOARD ROWS (3,4,5,6,7)? ", 3, 6, 5, 22, "4"},
      {"the last value in range", "NO. OF BOARD ROWS (3,4,5,6,7)? ", 3, 6, 5, 26, "6"},
      {"a value above the range", "NO. OF BOARD ROWS (3,4,5,6,7)? ", 3, 6, 5, 28, ""},
      {"a comma", "NO. OF BOARD ROWS (3,4,5,6,7)? ", 3, 6, 5, 23, ""},
      {"a letter of the words", "NO. OF BOARD ROWS (3,4,5,6,7)? ", 3, 6, 5, 1, ""},
      {"the bracket", "NO. OF BOARD ROWS (3,4,5,6,7)? ", 3, 6, 5, 19, ""},
      {"past the question", "NO. OF BOARD ROWS (3,4,5,6,7)? ", 3, 6, 5, 40, ""},
      {"another row", "NO. OF BOARD ROWS (3,4,5,6,7)? ", 3, 6, 6, 22, ""},
      // "NO. OF PIECES (5,6,7,8,9,A=10,B=11)? ": the letters count, "=" and "?" do not although
      // they lie between "9" and "A".
      {"a letter label", "NO. OF PIECES (5,6,7,8,9,A=10,B=11)? ", 5, 11, 5, 31, "B"},
      {"the equals sign", "NO. OF PIECES (5,6,7,8,9,A=10,B=11)? ", 5, 11, 5, 27, ""},
      {"the question mark", "NO. OF PIECES (5,6,7,8,9,A=10,B=11)? ", 5, 11, 5, 36, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseGame(4);
    const std::string prompt = c.prompt;
    MoveCursor(5, 1);
    Write(prompt);
    MoveCursor(6, 22);
    Write("5");  // a digit under the pointer on a row that is not the question's
    int colAfter = static_cast<int>(prompt.size()) + 1;
    MouseShow();
    PointAt(c.row, c.col);
    zanthe::Text<2> answer;
    PickLabelAtMouse(answer, 5, colAfter, c.lo, c.hi);
    EXPECT_EQ(std::string(answer.view()), c.answer);
    EXPECT_EQ(ctx.ui.mouse.cursorShown, c.row != 5 || c.col > colAfter)
        << "the pointer is hidden before the cell is read";
  }
}

TEST_F(MouseTest, YesNoQuestionAnsweredByAClickOnYOrN) {
  struct Case {
    const char* name;
    std::vector<std::vector<HostInput>> steps;  // each after the previous, 0.3 s apart
    char answer;
  };
  // "OFFER A DRAW (Y/N)? " on WHITE's line of a 4 x 4 board: row 7, the Y at 43, the N at 45.
  const Case cases[] = {
      {"click on Y", {H::Click(7, 43)}, 'Y'},
      {"click on N", {H::Click(7, 45)}, 'N'},
      {"click on / does nothing", {H::Click(7, 44), H::Keys("n")}, 'N'},
      {"click on another row does nothing", {H::Click(8, 43), H::Keys("y")}, 'Y'},
      {"press on Y released on N",
       {{H::Press(7, 43)}, {H::MoveTo(7, 45, 1)}, {H::Release(7, 45)}},
       'N'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseGame(4);
    ShowMessage(1, "OFFER A DRAW (Y/N)? ", SideColourMode::kBright);
    ASSERT_EQ(CursorCol(), 49);
    double at = 0.3;
    for (const auto& inputs : c.steps) {
      host->At(at, inputs);
      at += 0.3;
    }
    char answer = 0;
    try {
      answer = AskYesNo(ctx.sideToMove);
    } catch (const ScriptedExit&) {
      ADD_FAILURE() << "stuck\n" << host->Dump();
    }
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(Text(7, 49, 1), std::string(1, c.answer));
    EXPECT_FALSE(host->PointerShown());
  }
}

TEST_F(MouseTest, MoveEntryTakesTheSquareWhereTheButtonIsReleased) {
  struct Case {
    const char* name;
    bool flipped;
    std::vector<std::vector<HostInput>> steps;  // the first at the fresh prompt, then 0.3 s apart
    int row, col;                               // board square WHITE played
  };
  // 3 x 3 board: squares at lines 10, 13, 16 and columns 29, 34, 39; WHITE's line is row 9
  // (row 19 when flipped).
  const Case cases[] = {
      {"click", false, {H::Click(15, 33)}, 2, 1},
      {"click on a flipped board", true, {H::Click(15, 33)}, 2, 1},
      {"click on the top row of a flipped board", true, {H::Click(10, 43)}, 3, 3},
      {"drag from one square to another",
       false,
       {{H::Press(10, 29)}, {H::MoveTo(13, 34, 1)}, {H::Release(16, 39)}},
       3,
       3},
      {"click beside the board, then keys", false, {H::Click(19, 33), H::Keys("12")}, 1, 2},
      {"click on a taken square asks again", false, {H::Click(11, 30), H::Click(11, 35)}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseGame(3, c.flipped);
    int taken = c.flipped ? 3 : 1;
    Put(2, {{taken, 1}});  // BLACK holds the top left square on the screen
    int line = c.flipped ? 19 : 9;
    bool first = true;
    for (const auto& inputs : c.steps) {
      if (first) {
        host->OnText(line, 29, "YOUR MOVE?  ", inputs);
      } else {
        host->When([] { return true; }, 0.3, inputs);
      }
      first = false;
    }
    EXPECT_TRUE(Enter());
    EXPECT_TRUE(host->ScriptDone());
    EXPECT_EQ(ctx.gameBoard.cell[c.row][c.col], -1) << host->Dump();
    EXPECT_EQ(ctx.gameBoard.cell[0][1], 1);
    EXPECT_FALSE(host->PointerShown());
  }
}

TEST_F(MouseTest, WithoutAMouseClicksChangeNothingAndKeysStillWork) {
  struct Case {
    const char* name;
    bool hostPointer, disabled;
  } cases[] = {{"the D letter", true, true}, {"a terminal without a pointer", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedOptions options;
    options.mouse = c.hostPointer;
    NewGame(3, 3, false, true, options);
    ctx.settings.mouseDisabled = c.disabled;
    MouseInit();
    host->OnText(9, 29, "YOUR MOVE?  ", H::Click(15, 33))
        .When([] { return true; }, 0.3, H::Keys("33"));
    EXPECT_TRUE(Enter());
    EXPECT_EQ(ctx.gameBoard.cell[2][1], 0);
    EXPECT_EQ(ctx.gameBoard.cell[3][3], -1);
    EXPECT_EQ(ctx.ui.mouse.buttons, 0);
    EXPECT_FALSE(host->PointerShown());
  }
}

TEST_F(MouseTest, TraceModeShowsEveryReadOnRow23AndLeavesCursorAndColour) {
  for (int trace : {0, 1}) {
    SCOPED_TRACE(trace);
    MouseGame(3);
    ctx.settings.traceMode = static_cast<int16_t>(trace);
    host->At(0.1, {H::Press(12, 34)});
    WaitSeconds(0.3);
    MoveCursor(9, 40);
    SetColour(14, 1);
    MouseRead();
    EXPECT_EQ(ctx.ui.mouse.buttons, 1);
    EXPECT_EQ(ctx.ui.mouse.row, 12);
    EXPECT_EQ(ctx.ui.mouse.col, 34);
    if (trace != 0) {
      EXPECT_EQ(Text(23, 1, 11), " 1  34  12 ");
      EXPECT_EQ(At(23, 2).attr, 0x0F);
    } else {
      EXPECT_EQ(Text(23, 1, 11), std::string(11, ' '));
    }
    EXPECT_EQ(CursorRow(), 9);
    EXPECT_EQ(CursorCol(), 40);
    EXPECT_EQ(CurrentForeground(), 14);
    EXPECT_EQ(CurrentBackground(), 1);
  }
}

// A whole game played with the mouse: the set-up questions are answered by clicks on their
// listed values, F4 makes BLACK a keyboard side too, then every move of both sides and the start
// of the next game are clicks.
TEST(MouseInTheGameTest, SetUpAndAWholeGameByClicksAndTheNextGameStartedByAClick) {
  testing::TempDir dir;
  H host;
  const char* prompt = "YOUR MOVE?  ";
  host.OnScreen("PRESS SPACE BAR TO BEGIN-", H::Keys(" "))
      .OnText(5, 1, "NO. OF BOARD ROWS (3,4,5,6)? ", {H::FKey(4)})
      .When([] { return true; }, 0.3, H::Click(5, 22))                         // the "4"
      .OnText(6, 1, "NO. OF PIECES (4,5,6,7)? ", H::Click(6, 18))              // the "5"
      .OnText(4, 1, "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", H::Click(4, 34))  // the "N"
      .OnText(6, 1, "WHITE HOME ROW AT TOP (1) OR BOTTOM (2) OF SCREEN? ",
              H::Click(6, 24))                                                   // the "1"
      .OnText(1, 1, "DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", H::Click(1, 19));  // the "1"
  // 4 x 4 board: squares at lines 8, 11, 14, 17; WHITE (line 7) fills column 4 (columns 44 to
  // 48), BLACK (line 20) fills column 1 (columns 29 to 33) one square short.
  for (int line : {9, 12, 15}) {
    host.OnText(7, 29, prompt, H::Click(line, 46)).OnText(20, 29, prompt, H::Click(line, 31));
  }
  host.OnText(7, 29, prompt, H::Click(18, 46))
      .OnScreen("PRESS ANY KEY FOR NEXT GAME", H::Click(3, 3))
      .OnScreen("NO. OF BOARD ROWS (3,4,5,6)? ", {H::FKey(1)})
      .OnScreen("QUIT?", H::Keys("y"));
  EXPECT_EQ(host.Run(""), 0) << host.Dump();
  EXPECT_TRUE(host.ScriptDone()) << host.Dump();
  EXPECT_EQ(ctx.boardRows, 4);
  EXPECT_EQ(ctx.pieceLimit, 5);
  EXPECT_FALSE(ctx.settings.computerMayOfferDraws);
  EXPECT_FALSE(ctx.settings.boardFlipped);
  EXPECT_EQ(ctx.settings.level, 1);
  EXPECT_EQ(ctx.match.gameNumber, 2);
  EXPECT_EQ(ctx.match.tally[1], 1);
  EXPECT_EQ(ctx.match.tally[2], 0);
}

}  // namespace
}  // namespace zanthe

namespace zanthe {
namespace {

// A click while the computer thinks is typed ahead, like a key: it never plays the next move.
TEST(MouseInTheGameTest, AClickDuringTheComputersTurnIsNotTakenAsTheNextMove) {
  testing::TempDir dir;
  H host;
  testing::StartGame(host);
  const char* prompt = "YOUR MOVE?  ";
  int moveAtPrompt = 0;
  host.OnText(7, 29, prompt, H::Keys("11"))
      .OnScreen("EVALS:", H::Click(9, 46), 0.1)  // WHITE's square (1, 4) of the 4 x 4 board
      .OnText(7, 29, prompt, {}, 2.0)
      .Check([] { return true; }, [&moveAtPrompt] { moveAtPrompt = ctx.moveNumber; })
      .When([] { return true; }, 0.1, {H::FKey(1)})
      .OnScreen("QUIT?", H::Keys("y"));
  EXPECT_EQ(host.Run(""), 0) << host.Dump();
  EXPECT_TRUE(host.ScriptDone()) << host.Dump();
  EXPECT_EQ(moveAtPrompt, 3);
  EXPECT_EQ(ctx.gameBoard.cell[1][4], 0) << host.Dump();
}

}  // namespace
}  // namespace zanthe
