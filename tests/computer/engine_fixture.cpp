// The fast engine run with hooks that record what the search did.
#include "engine_fixture.h"

#include <cstdlib>

#include "computer/computer_player.h"
#include "computer/position_setup.h"
#include "computer/search_core.h"
#include "game/game_context.h"

namespace zanthe::testing {

namespace {

Decision* recording = nullptr;
int abortPoll = 0;
bool acceptMove = false;

struct RecordingHooks {
  static void DiscardKeys() {}
  static void Cleared() {}
  static void Evaluated() {}
  static void EvaluatedUnseen() {}
  static void Finished() {}
  static void Poll() {
    const SearchState& st = ctx.search;
    recording->polls.push_back({st.evalCount, st.searchPly, st.moveIndex[st.searchPly]});
    if (abortPoll > 0 && static_cast<int>(recording->polls.size()) == abortPoll) {
      ctx.search.abortReason = StopReason::kStopped;
      if (ctx.bestMove.kind > 0 && acceptMove) ctx.search.abortReason = StopReason::kBestAccepted;
      ctx.search.abortSearch = true;
    }
  }
  static void Committed() {
    const Move& m = ctx.bestMove;
    recording->commits.push_back(
        {ctx.search.iterDepth, m.row, m.col, m.score, ctx.search.evalCount});
  }
};

}  // namespace

void SetUpGame(int n, int limit, const std::vector<Square>& moves) {
  StartEmptyGame(n, limit);
  for (const Square& s : moves) PlaceOnGameBoard(s.row, s.col);
}

reference::Game ReferenceGame(int n, int limit, const std::vector<Square>& moves) {
  reference::Game g = reference::NewGame(n, limit);
  for (const Square& s : moves) reference::Play(g, s.row, s.col);
  return g;
}

Decision FastDecide(int level, int abortAtPoll, bool accept) {
  Decision d;
  recording = &d;
  abortPoll = abortAtPoll;
  acceptMove = accept;
  ctx.level = static_cast<int16_t>(level);
  ctx.traceMode = 0;
  ctx.search.abortSearch = false;
  ctx.search.abortReason = StopReason::kNone;
  ctx.bestMove = Move{};
  LoadGameIntoPlies(ctx.gameBoard, ctx.sideToMove);
  RunSearch<RecordingHooks>();
  recording = nullptr;
  d.rootBest = RootBest();
  d.evals = ctx.search.evalCount;
  d.iterations = ctx.search.iterations;
  d.abortReason = ctx.search.abortSearch ? static_cast<int>(ctx.search.abortReason) : 0;
  if (ctx.search.abortSearch && ctx.search.abortReason != StopReason::kBestAccepted) return d;
  ChooseFallbackMove();
  d.kind = ctx.bestMove.kind;
  d.row = ctx.bestMove.row;
  d.col = ctx.bestMove.col;
  d.score = ctx.bestMove.score;
  return d;
}

std::vector<Square> ParseMoves(const char* text) {
  std::vector<Square> moves;
  const char* p = text;
  while (*p != '\0') {
    while (*p == ' ') ++p;
    if (*p == '\0') break;
    char* end = nullptr;
    const long r = std::strtol(p, &end, 10);
    p = end + 1;  // the comma
    const long c = std::strtol(p, &end, 10);
    p = end;
    moves.push_back({static_cast<int>(r), static_cast<int>(c)});
  }
  return moves;
}

}  // namespace zanthe::testing
