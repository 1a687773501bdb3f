// The fast engine run with hooks that record what the search did.
#include "engine_fixture.h"

#include <cstdlib>
#include <string>

#include "computer/computer_player.h"
#include "computer/position_setup.h"
#include "computer/search_core.h"
#include "computer/search_hooks.h"
#include "game/game_context.h"
#include "rules/plies.h"

namespace zanthe::testing {

namespace {

Decision* recording = nullptr;
int abortPoll = 0;
bool acceptMove = false;
std::vector<Move> bestLines;
int traceOnPoll = 0;
int traceOffPoll = 0;

bool fromTable = false;

// What the hooks do at poll number n (from 1): the trace switched, the search stopped.
void ActAtPoll(int n) {
  if (n == traceOnPoll) ctx.settings.traceMode = 1;
  if (n == traceOffPoll) ctx.settings.traceMode = 0;
  if (abortPoll > 0 && n == abortPoll) {
    ctx.search.abortReason = StopReason::kStopped;
    if (ctx.search.committed.IsPlacement() && acceptMove)
      ctx.search.abortReason = StopReason::kBestAccepted;
    ctx.search.abortSearch = true;
  }
}

// Whether one of the `polls` polls after the first `made` stops the search or switches the trace.
bool ActsWithin(int made, int polls) {
  const int first = made + 1;
  const auto within = [&](int at) { return at >= first && at < first + polls; };
  return within(abortPoll) || within(traceOnPoll) || within(traceOffPoll);
}

void RecordCommit() {
  const Move& m = ctx.search.committed;
  reference::CommitPoint c{ctx.search.iterDepth, m.row, m.col, m.score, ctx.search.evalCount, {}};
  // The moves the best-move display shows under the first line, and the one below them.
  for (int i = 2; i <= ctx.search.iterDepth; ++i) {
    const Move& line = ctx.search.principalMoves[i];
    if (i < ctx.search.iterDepth) bestLines.push_back(line);
    c.lines.push_back({line.row, line.col});
  }
  recording->commits.push_back(c);
}

// The polls a search skipped, in subtrees taken whole, up to poll number `made`.
void MarkSkippedPolls(uint64_t made) {
  while (recording->polls.size() < made) recording->polls.push_back(kSkippedPoll);
}

// The trace's steps as text, in the reference engine's form.
struct TracingHooks : QuietHooks {
  static void Add(const std::string& line) { recording->trace.push_back(line); }
  static void TraceBoard(int ply) {
    const PlyPosition& pos = ctx.plies.ply[ply];
    std::string line = "board " + std::to_string(ply) + " ";
    for (int r = 1; r <= ctx.boardRows; ++r) {
      for (int c = 1; c <= ctx.boardCols; ++c) {
        const uint64_t square = uint64_t{1} << SquareBit(r, c);
        line += (pos.pieces[kWhite] & square) != 0   ? 'W'
                : (pos.pieces[kBlack] & square) != 0 ? 'B'
                                                     : '.';
      }
    }
    Add(line);
  }
  static void TraceTry(int ply, int index, int row, int col, bool free) {
    Add("try " + std::to_string(ply) + " " + std::to_string(index) + "/" +
        std::to_string(ctx.plies.moveLists[ply].Count()) + " " + std::to_string(row) + "," +
        std::to_string(col) + (free ? " T" : " F"));
  }
  static void TraceProblem(int ply, int /*index*/, int row, int col) {
    Add("problem " + std::to_string(ply) + " " + std::to_string(row) + "," + std::to_string(col));
  }
  static void TraceUndo(int ply) { Add("undo " + std::to_string(ply)); }
  static void TraceWindow(int ply) {
    const SearchState& st = ctx.search;
    Add("window " + std::to_string(ply) + " " + std::to_string(st.alphaBound[ply]) + " " +
        std::to_string(st.betaBound[ply]));
  }
  static void TraceFigures(int ply) {
    const SearchState& st = ctx.search;
    Add("figures " + std::to_string(ply) + " L" + std::to_string(st.searchPly) + " Q" +
        std::to_string(st.plyScore[ply]) + " " + std::to_string(st.alphaBound[ply]) + " " +
        std::to_string(st.betaBound[ply]) + " " + std::to_string(st.bestScore[ply]));
  }
};

struct RecordingHooks : TracingHooks {
  static constexpr bool kRecordsPolls = true;
  // Whether one of the next `polls` polls stops the search or switches the trace.
  static bool PollsWouldAct(int polls) {
    return ActsWithin(static_cast<int>(recording->polls.size()), polls);
  }
  static void Poll() {
    const SearchState& st = ctx.search;
    recording->polls.push_back({st.evalCount, st.searchPly, st.moveIndex[st.searchPly]});
    ActAtPoll(static_cast<int>(recording->polls.size()));
  }
  static void Committed() { RecordCommit(); }
};

// The search as the game runs it: subtrees met again are taken from the table with their polls
// skipped, so only the polls actually made are recorded, each under its number.
struct TableHooks : TracingHooks {
  static bool PollsCanBeSkipped(int polls) {
    return !ActsWithin(static_cast<int>(ctx.search.pollsMade), polls);
  }
  static bool PollsWouldAct(int polls) { return !PollsCanBeSkipped(polls); }
  static void Poll() {
    const SearchState& st = ctx.search;
    MarkSkippedPolls(st.pollsMade - 1);
    recording->polls.push_back({st.evalCount, st.searchPly, st.moveIndex[st.searchPly]});
    ActAtPoll(static_cast<int>(st.pollsMade));
  }
  static void Committed() { RecordCommit(); }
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
  bestLines.clear();
  abortPoll = abortAtPoll;
  acceptMove = accept;
  ctx.settings.level = static_cast<int16_t>(level);
  ctx.settings.traceMode = 0;
  ctx.search.abortReason = StopReason::kNone;
  BeginSearch(ctx.gameBoard);
  SearchResult result;
  if (fromTable) {
    result = RunSearch<TableHooks>();
    MarkSkippedPolls(ctx.search.pollsMade);
  } else {
    result = RunSearch<RecordingHooks>();
  }
  recording = nullptr;
  traceOnPoll = traceOffPoll = 0;
  ctx.settings.traceMode = 0;
  d.rootBest = result.rootBest;
  d.evals = result.evals;
  d.iterations = result.iterations;
  d.abortReason = static_cast<int>(result.stop);
  if (result.stop != StopReason::kNone && result.stop != StopReason::kBestAccepted) return d;
  const Move m = result.move.IsPlacement() ? result.move : FallbackMove(ctx.gameBoard);
  d.kind = m.kind;
  d.row = m.row;
  d.col = m.col;
  d.score = m.score;
  return d;
}

const std::vector<Move>& BestLinesOfLastDecision() {
  return bestLines;
}

void TakeSubtreesFromTable(bool on) {
  fromTable = on;
}

void SwitchTraceAtPolls(int onAtPoll, int offAtPoll) {
  traceOnPoll = onAtPoll;
  traceOffPoll = offAtPoll;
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
