// The spine of the program: start-up, the endless match of games, the move loop of one game,
// the turn, the end-of-game announcement, the wait before the next game and the exit.
#include "match/main_loop.h"

#include <cmath>

#include "computer/computer_player.h"
#include "interface/message_line.h"
#include "interface/mouse7.h"
#include "interface/move_entry.h"
#include "match/clocks.h"
#include "match/game_context.h"
#include "match/setup_dialogs.h"
#include "match/state_files.h"
#include "match/status_lines.h"
#include "match/title_screen.h"
#include "match/turn_snapshot.h"
#include "platform/platform.h"
#include "rules/board_display.h"
#include "rules/lines.h"

namespace zanthe {

namespace {

void AllKeyEvents(bool on) {
  for (int k = 1; k <= kTrapKeys; ++k) KeyEvents(k, on);
}

}  // namespace

void FillPalette() {
  bool colour = ctx.colorDisplay;
  ctx.paletteBlack = 0;
  ctx.paletteBlue = 1;
  ctx.paletteGreen = colour ? 2 : 7;
  ctx.paletteCyan = colour ? 3 : 7;
  ctx.paletteRed = colour ? 4 : 7;
  ctx.paletteMagenta = colour ? 5 : 7;
  ctx.paletteBrown = colour ? 6 : 7;
  ctx.paletteWhite = 7;
  ctx.paletteBright = 8;
  ctx.promptColor = colour ? ctx.paletteBright + ctx.paletteBrown : 15;
  ctx.bgColor = colour ? 1 : 0;
  ctx.borderColor = colour ? 1 : 0;
}

namespace {

void SetDefaults() {
  ctx.level = 0;
  ctx.borderColor = ctx.colorDisplay ? 1 : 0;
  ctx.bgColor = ctx.colorDisplay ? 1 : 0;
  ctx.moveDelay = 1.0f;
  ctx.playerType[1] = kKbd;
  ctx.playerType[2] = kCmp;
  ctx.blackColor = ctx.paletteRed;
  ctx.whiteColor = ctx.paletteWhite;
  ctx.neutralColor = ctx.paletteGreen;
  ctx.lightSquareColor = ctx.paletteCyan;
  ctx.boardFlipped = true;
}

void Normal() {
  SetColour(ctx.paletteWhite, ctx.bgColor);
}

void ClearRow(int row) {
  Normal();
  MoveCursor(row, 1);
  WriteBlanks(80);
}

// A new game: every game value back to its start.
void ResetGameState() {
  ctx.firstSide = 1;
  ctx.sideToMove = 1;
  ctx.roundNumber = 0;
  ctx.moveNumber = 0;
  ctx.historySlot = 0;
  for (Board& b : ctx.positionHistory) b = Board{};
  for (PlacementQueue& q : ctx.placementQueue) q = PlacementQueue{};
  ctx.drawPending = false;
  ctx.drawSide = 0;
  ctx.drawRound = 0;
  ctx.gameTime = 0;
  ctx.sideTime[1] = 0;
  ctx.sideTime[2] = 0;
}

void ShowGameLine() {
  Normal();
  MoveCursor(1, 1);
  WriteFormatted("GAME:#####  ROUND:#####  MOVE:#####",
                 {static_cast<double>(ctx.gameNumber), static_cast<double>(ctx.roundNumber),
                  static_cast<double>(ctx.moveNumber)});
  Write("  PLAYER: ");
  if (ctx.sideToMove == 1) {
    SetColour(ctx.whiteColor);
    Write("WHITE");
  } else {
    SetColour(ctx.blackColor);
    Write("BLACK");
  }
  Normal();
}

// The move loop of one game; returns when the game is over.
void RunMoveLoop() {
  bool firstPass = true;
  for (;;) {
    if (!(firstPass && ctx.resumedGame)) {
      // The counters stop at 32767 rather than wrap to negative numbers in an endless game.
      CountUp(ctx.moveNumber);
      if (ctx.sideToMove == ctx.firstSide) CountUp(ctx.roundNumber);
    }
    firstPass = false;
    RememberTurnStart();
    if (ctx.quitRequested) ProgramExit();
    ShowGameLine();
    ShowGameOptions();
    ShowDrawCountdown();
    ctx.resumedGame = false;
    if (ctx.soundOn) {
      Tone(100 + std::round(Random() * 10), 0.5);
      Tone(0, 0.1);
    }
    WaitForSound();
    UpdateLineScores(ctx.gameBoard);
    if (ctx.mobility[ctx.sideToMove] < 1) {
      ctx.gameOver = true;
      ctx.winner = static_cast<int16_t>(3 - ctx.sideToMove);
    }
    for (int side = 1; side <= 2; ++side) {
      if (ctx.lineScore[side] == kWinScore) {
        ctx.gameOver = true;
        ctx.winner = static_cast<int16_t>(side);
      }
    }
    if (ctx.gameOver) return;
    ctx.moveTime[ctx.sideToMove] = 0;
    ctx.drawOfferPending = false;
    bool quitNow = false;
    TakeTurn(ctx.gameBoard, quitNow);
    if (ctx.gameOver) return;
    if (quitNow) ProgramExit();
    if (CountdownDrawsNow()) {
      ctx.gameOver = true;
      ctx.winner = 0;
      return;
    }
    ctx.sideToMove = static_cast<int16_t>(3 - ctx.sideToMove);
    // The move is complete once the turn has passed to the other side.
    ctx.moveInProgress = false;
  }
}

void AnnounceResult() {
  KeyEvents(1, false);
  ctx.clocksRunning = false;
  // The result counts from here on: leaving at any point of the announcement stores it.
  CountResult();
  if (ctx.soundOn) PlayMusic("MBMLT255L64O3C>C<C>C<C>C<C>C<C");
  Text<96> text;
  if (ctx.winner == 0) {
    text.Add("DRAW IN ");
  } else {
    text.Add(ctx.winner == 1 ? "WHITE" : "BLACK").Add(" WINS ");
  }
  text.Add("GAME NUMBER ").Add(NumberText(ctx.gameNumber)).Add(" IN ");
  text.Add(NumberText(ctx.roundNumber)).Add(" ROUND");
  if (ctx.roundNumber != 1) text.Add("S");
  text.Add(" (TIME: ").Add(NumberText(ctx.gameTime)).Add(" SEC)");
  ClearRow(22);
  if (ctx.winner == 0)
    SetColour(31, ctx.bgColor);
  else
    SetSideColour(ctx.winner, 2);
  MoveCursor(22, CentreColumn(text));
  Write(text);
  WaitSeconds(ctx.moveDelay);
  ShowMatchLine();
  if (ctx.soundOn) {
    Tone(1555 + std::round(Random() * 300), 0.2);
    Tone(0, 0.1);
  }
  SaveScores();
  KeyEvents(5, false);
  DeleteSavedGame();
  KeyEvents(5, true);
  KeyEvents(1, true);
}

void NextGameWait() {
  static constexpr std::string_view kPrompt = "PRESS ANY KEY FOR NEXT GAME    ";
  ClearRow(21);
  SetColour(ctx.colorDisplay ? ctx.paletteBlue : ctx.paletteBlack, ctx.paletteWhite);
  MoveCursor(21, CentreColumn(kPrompt));
  Write(kPrompt);
  int countdownCol = CursorCol() - 3;
  Normal();
  WaitForSound();
  DiscardKeys();
  float start = Seconds();
  double remaining = 600;
  while (remaining > 0 && PollKey().Empty()) {
    remaining = 600 - std::fabs(Seconds() - start);
    SetColour(ctx.colorDisplay ? ctx.paletteRed : ctx.paletteBlack, ctx.paletteWhite);
    MoveCursor(21, countdownCol);
    WriteFormatted("###", {remaining});
    Normal();
    MouseRead();
    if (ctx.mouseButtons != 0) break;
    if (ctx.quitRequested) ProgramExit();
    IdleWait();
  }
}

void RunGame() {
  TimerEvents(false);
  AllKeyEvents(false);
  WaitForSound();
  CountUp(ctx.gameNumber);
  ctx.clocksRunning = false;
  DrawGameScreen();
  AllKeyEvents(true);
  ShowTimeOfDay();
  TimerEvents(true);
  if (!ctx.resumedGame) {
    AskBoardSize();
    AskPieceLimit();
    WaitSeconds(0.5);
    for (int row = 3; row <= 6; ++row) ClearRow(row);
  }
  bool firstOrNotBoth = ctx.gameNumber == 1 || !BothComputer();
  if (firstOrNotBoth) AskDrawOffers();
  ShowGameNameLine();
  if (!ctx.resumedGame) ClearBoardForNewGame();
  if (ctx.gameNumber == 1 || !BothComputer()) AskHomeRow();
  ShowGameOptions();
  RedrawBoard(ctx.gameBoard);
  KeyEvents(7, false);
  KeyEvents(8, false);
  if (ctx.gameNumber == 1 || !BothComputer()) AskLevel();
  ShowLevel();
  KeyEvents(8, true);
  KeyEvents(7, true);
  if (!ctx.resumedGame) ResetGameState();
  ShowGameTime();
  ShowClockLine();
  ctx.clocksRunning = true;
  ctx.gameOver = false;
  ctx.resultCounted = false;
  RunMoveLoop();
  AnnounceResult();
  NextGameWait();
}

// A hang-up or a request to stop from outside: the orderly exit of a confirmed quit, with the
// game as it stood after the last completed move.
void ExitFromOutside() {
  ctx.quitRequested = true;
  RestoreTurnStartIfMidMove();
  ProgramExit();
}

}  // namespace

void CountResult() {
  if (ctx.resultCounted) return;
  ctx.resultCounted = true;
  if (ctx.matchTally[ctx.winner] < 32767) ++ctx.matchTally[ctx.winner];
}

void ClearBoardForNewGame() {
  ctx.gameBoard = Board{};
  ctx.reservedTable[1] = kPieceCode;
}

void TakeTurn(Board& board, bool& quitNow) {
  for (;;) {
    bool moved = false;
    quitNow = false;
    if (!IsComputer(ctx.sideToMove)) {
      EnterMove(board, moved);
      if (ctx.gameOver) return;
      if (ctx.quitRequested) {
        quitNow = !moved;
        return;
      }
    }
    if (moved) return;
    ShowMessage(ctx.sideToMove, ctx.roundNumber <= 20 ? "THINKING" : "\x10\x11", 2);
    ComputerMove(board);
    if (ctx.search.abortSearch) {
      switch (ctx.search.abortReason) {
        case 1:
          continue;  // the user stopped the search: the turn starts again
        case 2:
          ClearMessageLine(ctx.sideToMove);
          ctx.gameOver = true;
          ctx.winner = 0;
          break;
        case 3:
          quitNow = true;
          break;
        default:
          break;
      }
    }
    return;
  }
}

void ProgramExit() {
  ExitBegins();
  MouseHide();
  TimerEvents(false);
  AllKeyEvents(false);
  WaitForSound();
  if (ctx.gameOver) {
    // Leaving once a game has ended: its result counts, and it must not come back at the next
    // start.
    CountResult();
    DeleteSavedGame();
  } else if (ctx.clocksRunning) {
    SaveGame();
    MendSidesAndCounters();
  }
  SaveScores();
  LimitColours();
  SaveSettings();
  LimitDelayAndLevel();
  NoteHeldBackStateFiles();
  SetColour(7, 0, 0);
  PlatformExit(0);
}

void Main(const Host& host, std::string_view commandLine) {
  ctx = GameContext{};
  PlatformStart(host, commandLine);
  OnHangUp(ExitFromOutside);
  ReadTables();
  TimerEvents(false);
  SetColour(7, 0, 0);
  Seed(Seconds());
  ctx.traceMode = 0;
  ctx.clocksRunning = false;
  ctx.quitRequested = false;
  ctx.maxLevel = 9;
  ctx.mouseDisabled = CommandLineHas('D');
  DetectDisplay();
  TitleScreen();
  FillPalette();
  ctx.fillCharCode = 32;
  MouseInit();
  ctx.playerTypeLabel[1] = "KBD";
  ctx.playerTypeLabel[2] = "CMP";
  InstallEventHandlers();
  SetDefaults();
  LoadSettings();

  ctx.resumedGame = false;
  LoadSavedGame();
  ctx.matchTally[0] = ctx.matchTally[1] = ctx.matchTally[2] = 0;
  LoadScores();
  ctx.gameNumber = 0;
  for (;;) RunGame();
}

}  // namespace zanthe
