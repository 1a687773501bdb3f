// The spine of the program: start-up, the endless match of games, the move loop of one game,
// the turn, the end-of-game announcement, the wait before the next game and the exit.
#include "match/main_loop.h"

#include <algorithm>
#include <cmath>

#include "game/game_context.h"
#include "interface/board_display.h"
#include "interface/board_geometry.h"
#include "interface/board_panels.h"
#include "interface/colours.h"
#include "interface/computer_turn.h"
#include "interface/message_line.h"
#include "interface/mouse.h"
#include "interface/move_entry.h"
#include "interface/screen_lines.h"
#include "interface/sounds.h"
#include "interface/text_forms.h"
#include "match/clocks.h"
#include "match/command_line.h"
#include "match/setup_dialogs.h"
#include "match/state_files.h"
#include "match/status_lines.h"
#include "match/title_screen.h"
#include "match/turn_snapshot.h"
#include "platform/platform.h"
#include "rules/board.h"
#include "rules/lines.h"

namespace zanthe {

namespace {

// The tone of a turn's start is up to this much above the prompt tone.
constexpr double kTurnToneSpread = 10;
// The tone after a result: a random pitch in 1555..1855, short.
constexpr double kResultTone = 1555;
constexpr double kResultToneSpread = 300;
constexpr double kResultTicks = 0.2;
// The next game starts by itself after ten minutes.
constexpr double kNextGameWait = 600;
constexpr double kHalfSecond = 0.5;
// "THINKING" for the first rounds, then two arrows.
constexpr int kThinkingWordRounds = 20;

void AllKeyEvents(bool on) {
  for (int k = 1; k <= kTrapKeys; ++k) KeyEvents(TrapKeyAt(k), on);
}

}  // namespace

void FillPalette() {
  bool colour = ctx.settings.colourDisplay;
  ctx.settings.palette = colour ? &kColourPalette : &kMonoPalette;
  ctx.settings.bgColour = colour ? kColourPalette.blue : kMonoPalette.black;
  ctx.settings.borderColour = ctx.settings.bgColour;
}

namespace {

void SetDefaults() {
  ctx.settings.level = 0;
  ctx.settings.borderColour = ctx.settings.colourDisplay ? 1 : 0;
  ctx.settings.bgColour = ctx.settings.colourDisplay ? 1 : 0;
  ctx.settings.moveDelay = 1.0f;
  ctx.settings.playerType[kWhite] = kKbd;
  ctx.settings.playerType[kBlack] = kCmp;
  ctx.settings.blackColour = ctx.settings.palette->red;
  ctx.settings.whiteColour = ctx.settings.palette->white;
  ctx.settings.neutralColour = ctx.settings.palette->green;
  ctx.settings.lightSquareColour = ctx.settings.palette->cyan;
  ctx.settings.boardFlipped = true;
}

// A new game: every game value back to its start.
void ResetGameState() {
  ctx.firstSide = kWhite;
  ctx.sideToMove = kWhite;
  ctx.roundNumber = 0;
  ctx.moveNumber = 0;
  ctx.historySlot = 0;
  for (Board& b : ctx.positionHistory) b = Board{};
  for (PlacementQueue& q : ctx.placementQueue) q = PlacementQueue{};
  ctx.drawPending = false;
  ctx.drawSide = 0;
  ctx.drawRound = 0;
  ctx.gameTime = 0;
  ctx.sideTime[kWhite] = 0;
  ctx.sideTime[kBlack] = 0;
}

void ShowGameLine() {
  Normal();
  MoveCursor(1, 1);
  WriteFormatted("GAME:#####  ROUND:#####  MOVE:#####",
                 {static_cast<double>(ctx.match.gameNumber), static_cast<double>(ctx.roundNumber),
                  static_cast<double>(ctx.moveNumber)});
  Write("  PLAYER: ");
  if (ctx.sideToMove == kWhite) {
    SetColour(ctx.settings.whiteColour);
    Write("WHITE");
  } else {
    SetColour(ctx.settings.blackColour);
    Write("BLACK");
  }
  Normal();
}

// The move loop of one game; returns when the game is over.
void RunMoveLoop() {
  bool firstPass = true;
  for (;;) {
    if (!(firstPass && ctx.match.resumedGame)) {
      // The counters stop at 32767 rather than wrap to negative numbers in an endless game.
      CountUp(ctx.moveNumber);
      if (ctx.sideToMove == ctx.firstSide) CountUp(ctx.roundNumber);
    }
    firstPass = false;
    RememberTurnStart();
    if (ctx.match.quitRequested) ProgramExit();
    ShowGameLine();
    ShowGameOptions();
    ShowDrawCountdown();
    ctx.match.resumedGame = false;
    if (ctx.settings.soundOn) {
      Beep(kPromptTone + std::round(Random() * kTurnToneSpread), kHalfTick);
    }
    WaitForSound();
    UpdateLineScores(ctx.gameBoard, ctx.sideToMove);
    ShowLineScores();
    if (ctx.lines.mobility[ctx.sideToMove] < 1) {
      ctx.match.gameOver = true;
      ctx.match.winner = Opponent(ctx.sideToMove);
    }
    for (int side = kWhite; side <= kBlack; ++side) {
      if (ctx.lines.score[side] == kWinScore) {
        ctx.match.gameOver = true;
        ctx.match.winner = static_cast<int16_t>(side);
      }
    }
    if (ctx.match.gameOver) return;
    MarkNextToGo(ctx.gameBoard, ctx.sideToMove);
    ctx.match.moveTime[ctx.sideToMove] = 0;
    ctx.ui.drawOfferPending = false;
    bool quitNow = false;
    TakeTurn(ctx.gameBoard, quitNow);
    if (ctx.match.gameOver) return;
    if (quitNow) ProgramExit();
    if (CountdownDrawsNow()) {
      ctx.match.gameOver = true;
      ctx.match.winner = 0;
      return;
    }
    ctx.sideToMove = Opponent(ctx.sideToMove);
    // The move is complete once the turn has passed to the other side.
    ctx.match.moveInProgress = false;
  }
}

void AnnounceResult() {
  KeyEvents(TrapKey::kF1, false);
  ctx.match.clocksRunning = false;
  // The result counts from here on: leaving at any point of the announcement stores it.
  CountResult();
  if (ctx.settings.soundOn) PlayMusic("MBMLT255L64O3C>C<C>C<C>C<C>C<C");
  Text<kScreenCols> text;
  if (ctx.match.winner == 0) {
    text.Add("DRAW IN ");
  } else {
    text.Add(ctx.match.winner == kWhite ? "WHITE" : "BLACK").Add(" WINS ");
  }
  text.Add("GAME NUMBER ").Add(NumberText(ctx.match.gameNumber)).Add(" IN ");
  text.Add(NumberText(ctx.roundNumber)).Add(" ROUND");
  if (ctx.roundNumber != 1) text.Add("S");
  text.Add(" (TIME: ").Add(NumberText(ctx.gameTime)).Add(" SEC)");
  ClearRow(kResultLine);
  if (ctx.match.winner == 0)
    SetColour(kBrightBlinkingWhite, ctx.settings.bgColour);
  else
    SetSideColour(ctx.match.winner, SideColourMode::kBrightBlinking);
  MoveCursor(kResultLine, CentreColumn(text));
  Write(text);
  WaitSeconds(ctx.settings.moveDelay);
  ShowMatchLine();
  if (ctx.settings.soundOn) {
    Beep(kResultTone + std::round(Random() * kResultToneSpread), kResultTicks);
  }
  SaveScores();
  KeyEvents(TrapKey::kF5, false);
  DeleteSavedGame();
  KeyEvents(TrapKey::kF5, true);
  KeyEvents(TrapKey::kF1, true);
}

void NextGameWait() {
  static constexpr std::string_view kPrompt = "PRESS ANY KEY FOR NEXT GAME    ";
  ClearRow(kNextGameLine);
  SetColour(ctx.settings.colourDisplay ? ctx.settings.palette->blue : ctx.settings.palette->black,
            ctx.settings.palette->white);
  MoveCursor(kNextGameLine, CentreColumn(kPrompt));
  Write(kPrompt);
  int countdownCol = CursorCol() - 3;
  Normal();
  WaitForSound();
  DiscardKeys();
  float start = Seconds();
  double remaining = kNextGameWait;
  while (remaining > 0 && PollKey().Empty()) {
    remaining = kNextGameWait - std::fabs(Seconds() - start);
    SetColour(ctx.settings.colourDisplay ? ctx.settings.palette->red : ctx.settings.palette->black,
              ctx.settings.palette->white);
    MoveCursor(kNextGameLine, countdownCol);
    WriteFormatted("###", {remaining});
    Normal();
    MouseRead();
    if (ctx.ui.mouse.buttons != 0) break;
    if (ctx.match.quitRequested) ProgramExit();
    // Until the countdown shown changes (it is rounded, so when the time left falls half a
    // second below the value shown) or the wait is over; the last value is shown all the same.
    const double nextChange = kNextGameWait - std::round(remaining) + kHalfSecond;
    if (remaining > 0)
      IdleWaitUntil(start + std::min(kNextGameWait, nextChange));
    else
      PresentScreen();
  }
}

void RunGame() {
  TimerEvents(false);
  AllKeyEvents(false);
  WaitForSound();
  CountUp(ctx.match.gameNumber);
  ctx.match.clocksRunning = false;
  DrawGameScreen();
  AllKeyEvents(true);
  ShowTimeOfDay();
  TimerEvents(true);
  if (!ctx.match.resumedGame) {
    AskBoardSize();
    AskPieceLimit();
    WaitSeconds(kHalfSecond);
    for (int row = kFirstSetupLine; row <= kLastSetupLine; ++row) ClearRow(row);
  }
  bool firstOrNotBoth = ctx.match.gameNumber == 1 || !BothComputer();
  if (firstOrNotBoth) AskDrawOffers();
  ShowGameNameLine();
  if (!ctx.match.resumedGame) ClearBoardForNewGame();
  if (ctx.match.gameNumber == 1 || !BothComputer()) AskHomeRow();
  ShowGameOptions();
  DrawBoard(ctx.gameBoard);
  KeyEvents(TrapKey::kF7, false);
  KeyEvents(TrapKey::kF8, false);
  if (ctx.match.gameNumber == 1 || !BothComputer()) AskLevel();
  ShowLevel();
  KeyEvents(TrapKey::kF8, true);
  KeyEvents(TrapKey::kF7, true);
  if (!ctx.match.resumedGame) ResetGameState();
  ShowGameTime();
  ShowClockLine();
  ctx.match.clocksRunning = true;
  ctx.match.gameOver = false;
  ctx.match.resultCounted = false;
  RunMoveLoop();
  AnnounceResult();
  NextGameWait();
}

// A hang-up or a request to stop from outside: the orderly exit of a confirmed quit, with the
// game as it stood after the last completed move.
void ExitFromOutside() {
  ctx.match.quitRequested = true;
  RestoreTurnStartIfMidMove();
  ProgramExit();
}

}  // namespace

void CountResult() {
  if (ctx.match.resultCounted) return;
  ctx.match.resultCounted = true;
  CountUp(ctx.match.tally[ctx.match.winner]);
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
      if (ctx.match.gameOver) return;
      if (ctx.match.quitRequested) {
        quitNow = !moved;
        return;
      }
    }
    if (moved) return;
    ShowMessage(ctx.sideToMove, ctx.roundNumber <= kThinkingWordRounds ? "THINKING" : "\x10\x11",
                SideColourMode::kBrightBlinking);
    switch (ComputerMove(board)) {
      case StopReason::kStopped:
        continue;  // the user stopped the search: the turn starts again
      case StopReason::kGameAbandoned:
        ClearMessageLine(ctx.sideToMove);
        ctx.match.gameOver = true;
        ctx.match.winner = 0;
        break;
      case StopReason::kQuit:
        quitNow = true;
        break;
      default:
        break;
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
  if (ctx.match.gameOver) {
    // Leaving once a game has ended: its result counts, and it must not come back at the next
    // start.
    CountResult();
    DeleteSavedGame();
  } else if (ctx.match.clocksRunning) {
    SaveGame();
    MendSidesAndCounters();
  }
  SaveScores();
  LimitColours();
  SaveSettings();
  LimitDelayAndLevel();
  NoteHeldBackStateFiles();
  SetColour(text_colour::kGrey, text_colour::kBlack, text_colour::kBlack);
  PlatformExit(0);
}

void Main(const Host& host, std::string_view commandLine) {
  ctx = GameContext{};
  PlatformStart(host, commandLine);
  OnHangUp(ExitFromOutside);
  TimerEvents(false);
  SetColour(text_colour::kGrey, text_colour::kBlack, text_colour::kBlack);
  Seed(Seconds());
  ctx.settings.traceMode = 0;
  ctx.match.clocksRunning = false;
  ctx.match.quitRequested = false;
  ctx.settings.maxLevel = kMaxLevel;
  ctx.settings.mouseDisabled = CommandLineHas('D');
  ctx.settings.showNextToGo = CommandLineHasOption(kShowNextOption);
  DetectDisplay();
  TitleScreen();
  FillPalette();
  ctx.settings.fillCharCode = ' ';
  MouseInit();
  InstallEventHandlers();
  SetDefaults();
  LoadSettings();

  ctx.match.resumedGame = false;
  LoadSavedGame();
  ctx.match.tally[kNoSide] = ctx.match.tally[kWhite] = ctx.match.tally[kBlack] = 0;
  LoadScores();
  ctx.match.gameNumber = 0;
  for (;;) RunGame();
}

}  // namespace zanthe
