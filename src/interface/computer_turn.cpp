// The computer's turn: the search with the game's key poll and displays, the minimum move
// time, the draw decision and the move.
#include "interface/computer_turn.h"

#include <cmath>

#include "computer/computer_player.h"
#include "computer/search_core.h"
#include "game/game_context.h"
#include "interface/board_display.h"
#include "interface/draw_offers.h"
#include "interface/move_report.h"
#include "interface/search_keys.h"
#include "interface/search_trace.h"
#include "interface/thinking_display.h"
#include "platform/platform.h"

namespace zanthe {

namespace {

// The counter's screen write is deferred: a leaf only counts and marks it, once, until it is
// written. Leaves beside the last ply are marked at the next key poll, commit or the end of the
// search, the only places where the screen can be looked at in between.
struct GameHooks {
  static void DiscardKeys() { zanthe::DiscardKeys(); }
  static void Cleared() {
    ctx.search.countPending = false;  // a new count: mark it afresh
    ClearBestLines();
  }
  static void Poll() {
    Evaluated();
    PollSearchKeysNow();
  }
  static void Evaluated() {
    if (!ctx.search.countPending) ShowEvalCount();
  }
  static void Committed() {
    Evaluated();
    for (int i = 1; i <= ctx.search.iterDepth - 1; ++i) ShowBestLine(i);
  }
  static void Finished() { Evaluated(); }
  // A quit, a waiting key or the trace: the polls must be met in order.
  static bool PollsWouldAct(int /*polls*/) {
    return ctx.match.quitRequested || ctx.settings.traceMode != 0 || KeysWaiting();
  }
  // The same for a subtree taken from the table, whose polls are skipped: the host is looked
  // at only if one of them would have looked at it.
  static bool PollsCanBeSkipped(int polls) {
    return !ctx.match.quitRequested && ctx.settings.traceMode == 0 && !KeysWaitingAfter(polls);
  }
  static void TraceBoard(int ply) { ShowPlyBoard(ply); }
  static void TraceTry(int ply, int index, int row, int col, bool free) {
    ShowTryLine(ply, index, row, col, free);
  }
  static void TraceProblem(int ply, int index, int row, int col) {
    ShowProblemLine(ply, index, row, col);
  }
  static void TraceWaitForKey() { WaitForKey(); }
  static void TraceUndo(int ply) { DimTryLine(ply); }
  static void TraceWindow(int ply) { ShowTraceWindow(ply); }
  static void TraceFigures(int ply) { ShowNodeFigures(ply); }
};

}  // namespace

SearchResult SearchBestMove() {
  return RunSearch<GameHooks>();
}

StopReason ComputerMove(Board& board) {
  const float searchStart = Seconds();
  BeginSearch(board);
  const SearchResult result = SearchBestMove();
  DrawBoard(board);
  MarkNextToGo(board, ctx.sideToMove);  // drawn plain again with the rest of the board
  if (result.stop != StopReason::kNone && result.stop != StopReason::kBestAccepted)
    return result.stop;

  // The minimum move time; an accepted best move skips it.
  while (result.stop == StopReason::kNone &&
         std::fabs(Seconds() - searchStart) < ctx.settings.moveDelay)
    IdleWaitUntil(static_cast<double>(searchStart) + ctx.settings.moveDelay);
  ctx.search.abortSearch = false;

  ComputerDrawOffer(board);
  if (ctx.match.gameOver) return StopReason::kNone;

  const Move move = result.move.IsPlacement() ? result.move : FallbackMove(board);
  if (move.IsPlacement()) {
    PlayMove(board, move, kCmp);
  } else {
    ShowDiagnosticLine();
    Write("NO MOVE FOUND");
    WaitForKey();
  }
  return StopReason::kNone;
}

}  // namespace zanthe
