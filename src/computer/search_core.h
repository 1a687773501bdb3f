// The search: iterative deepening over fail-soft negamax alpha-beta, moves in scan order.
//
// What the search does besides searching — the key poll, the counter, the best-move display,
// the trace — comes from a hook set, a struct of static functions, so the game, the engine
// tool, the tests and the benchmarks run the same search with their own surroundings and no
// indirect calls (computer/search_hooks.h has a set that does nothing, to build on):
//   Hooks::DiscardKeys()  before the first iteration
//   Hooks::Cleared()      the best-move display is cleared
//   Hooks::Poll()         the key poll, before the first move tried and every fourth after it
//   Hooks::Evaluated()    after a leaf evaluation (evalCount already counted), except for the
//                         leaves beside the last ply of an iteration when nothing is traced:
//                         nothing can look at the screen before the next Poll, Committed or
//                         Finished, so their count is shown by those
//   Hooks::Committed()    a root move was committed (SearchState::committed)
//   Hooks::Finished()     the iterations are over
//   Hooks::TraceBoard(p), TraceTry(p, index, row, col, free), TraceProblem(p, index, row, col),
//   TraceWaitForKey(), TraceUndo(p), TraceWindow(p), TraceFigures(p)
//                         the trace's steps, called only while traceNow is above 0, which it
//                         is only where TraceSwitch says so (never on a helper thread)
// and, for hooks that let the root and the node below it share their moves with helper threads
// (parallel_search.h):
//   Hooks::PollsWouldAct(n)  whether one of the next n polls would stop the search or switch
//                         the trace; the node then searches the move itself
//   Hooks::kRecordsPolls  the hooks record every poll's state, so helpers keep each try's
// Helper threads run the same search with hooks marked kHelper (no screen, no keys, no trace).
#pragma once

#include <bit>
#include <cstdlib>
#include <limits>

#include "computer/last_ply_scores.h"
#include "computer/leaf_score.h"
#include "computer/parallel_search.h"
#include "computer/run_growth.h"
#include "computer/search_work.h"
#include "computer/small_board_movers.h"
#include "game/game_context.h"
#include "rules/plies.h"

namespace zanthe {

namespace search_detail {

// Makes move `index` of the ply's list on the ply's own board; false if its square was not free.
template <class Hooks>
inline bool TryMove(int ply, int index) {
  SearchState& st = ctx.search;
  PlyPosition& pos = ctx.plies.ply[ply];
  const Move& m = ctx.plies.moveLists[ply].m[index];
  const int bit = SquareBit(m.row, m.col);
  const unsigned n = static_cast<unsigned>(ctx.boardRows);
  const bool onBoard = static_cast<unsigned>(m.row - 1) < n && static_cast<unsigned>(m.col - 1) < n;
  const bool free =
      onBoard && ((pos.pieces[kWhite] | pos.pieces[kBlack]) & (uint64_t{1} << bit)) == 0;
  if (st.traceNow > 0) Hooks::TraceTry(ply, index, m.row, m.col, free);
  if (!free) {
    if (st.traceNow > 0) {
      Hooks::TraceProblem(ply, index, m.row, m.col);
      Hooks::TraceBoard(ply);
      Hooks::TraceWaitForKey();
    }
    return false;
  }
  PlaceOnPly(pos, ctx.plies.plySide[ply], bit, ctx.pieceLimit);
  if (st.traceNow > 0) {
    Hooks::TraceBoard(ply);
    if (st.traceNow == 2) Hooks::TraceWaitForKey();
  }
  return true;
}

// Restores the ply from its parent, queues included, so every sibling sees the same position.
template <class Hooks>
inline void UndoTryMove(int ply) {
  if (ctx.search.traceNow > 0) Hooks::TraceUndo(ply);
  ctx.plies.ply[ply] = ctx.plies.ply[ply - 1];
  if (ctx.search.traceNow > 0) Hooks::TraceBoard(ply);
}

// A new best move at a node; at the root it becomes the move to play unless the search is
// still in its first iteration without a win.
template <class Hooks>
inline void RecordBestMove(int ply, const Move& m) {
  SearchState& st = WorkState<Hooks>();
  st.principalMoves[ply] = m;
  st.principalWritten |= static_cast<uint16_t>(1u << ply);
  if (ply != 1) return;
  const int rootBest = st.bestScore[1];
  if (st.iterDepth > 1 || std::abs(rootBest) == kWinScore) {
    st.committed = Move{m.kind, m.row, m.col, static_cast<int16_t>(rootBest)};
    Hooks::Committed();
  }
}

// The same for the placement on square `bit`, as the move list holds it.
template <class Hooks>
inline void RecordBestAt(int ply, int bit) {
  RecordBestMove<Hooks>(ply, PlacementOnBit(bit));
}

// What the children of a node at the last ply of an iteration share: they are leaves, and each
// differs from the node's position only by the mover's new piece (and the oldest one it takes
// off). Captured once per node, so that a child costs a run count and a few stores.
struct LeafChildren {
  uint64_t mine;  // the mover's pieces after the removal the placement makes, if any
  int count;      // empty squares after any placement
  int mover;
  int waiting;     // the side to move in the children
  int runWaiting;  // its longest run, unchanged by the move
  int lineLength;
};

inline LeafChildren CaptureLeafChildren(const PlyPosition& position, int mover, int runWaiting) {
  LeafChildren c;
  const uint64_t off = TakenOffByPlacing(position, mover, ctx.pieceLimit);
  c.mine = position.pieces[mover] & ~off;
  int pieces = position.count[kWhite] + position.count[kBlack] + 1;
  if (off != 0) --pieces;
  c.count = ctx.boardRows * ctx.boardCols - pieces;
  c.mover = mover;
  c.waiting = Opponent(mover);
  c.runWaiting = runWaiting;
  c.lineLength = ctx.lineLength;
  return c;
}

// The child after the move to `bit`, with the same score and count as TryMove, the child node
// and UndoTryMove give when nothing is traced. Returns the child's score.
template <int L>
inline int LeafAfterMove(const LeafChildren& c, int p, int bit) {
  SearchState& st = ctx.search;
  const int runMover = LongestRunOf<L>(c.mine | (uint64_t{1} << bit));
  const int count = c.runWaiting >= c.lineLength || runMover >= c.lineLength ? 0 : c.count;
  const int score = LeafScore(LineScoreOfRun(c.runWaiting, count, c.lineLength),
                              LineScoreOfRun(runMover, count, c.lineLength));
  st.plyScore[p + 1] = static_cast<int16_t>(score);
  ++st.evalCount;
  return score;
}

enum class LoopEnd : uint8_t {
  kDone,       // every move tried or a cut-off: bestScore and plyScore hold the node's score
  kAbandoned,  // the search was stopped at a key poll
  kTraced,     // the trace was switched on at a key poll: the slow loop goes on from moveIndex
};

// The measure of a mover whose pieces once its placement's removal is made are `mine`, of its
// pieces `pieces` before it and of their longest run `run`.
template <int L>
inline void MeasurePieces(MoverSquares& m, uint64_t mine, uint64_t pieces, int run) {
  m.mine = mine;
  if constexpr (L <= kLargestTabledBoard) {
    LookUpMover<L>(mine, m);
  } else {
    // The run is counted again only when the placement's removal could shorten it.
    m.run = mine == pieces ? run : LongestRunOf<L>(mine);
    m.lengthening = LengtheningSquares(mine, m.run);
    m.lengthening2 = m.run + 1 < L ? LengtheningSquares(mine, m.run + 1) : 0;
  }
  m.furtherMeasured = 0;
}

// Measures the side to move of a node for its placements: its pieces once the placement's
// removal is made, their longest run and the squares that would lengthen it. The same for
// every sibling, since a node's parent moved the other side.
template <class Hooks, int L>
[[gnu::always_inline]] inline MoverSquares& MeasureMover(int p, const PlyPosition& position,
                                                         int side) {
  SearchState& st = WorkState<Hooks>();
  MoverSquares& m = st.mover[p];
  if (st.moverFresh[p]) return m;
  const uint64_t mine = position.pieces[side] & ~TakenOffByPlacing(position, side, ctx.pieceLimit);
  // The side did not move since the parent's ply, whose record has its run.
  MeasurePieces<L>(m, mine, position.pieces[side], st.runs[p - 1][side]);
  st.moverFresh[p] = true;
  return m;
}

// The mover's longest run after its placement on `bit`. On the small boards without a branch on
// the lengthening squares: which placements lengthen a run follows no pattern the processor could
// predict there, and only the few squares that join runs have theirs counted. On the larger
// boards the branches measured as fast, in fewer instructions.
template <int L>
inline int RunAfterPlacing(const MoverRuns& m, int bit) {
  const uint64_t square = uint64_t{1} << bit;
  if constexpr (L <= 4) {
    if ((m.lengthening2 & square) != 0) [[unlikely]]
      return LongestRunOf<L>(m.mine | square);
    return m.run + static_cast<int>((m.lengthening >> bit) & 1);
  } else {
    if ((m.lengthening & square) == 0) return m.run;
    if ((m.lengthening2 & square) == 0) return m.run + 1;
    return LongestRunOf<L>(m.mine | square);
  }
}

// Hooks whose search may leave out key polls that would not act: those that can tell
// (Hooks::PollsCanBeSkipped(n): none of the next n would act), and helpers, whose polls only stop
// them early; never those that record every poll.
template <class Hooks>
inline constexpr bool kMaySkipPolls = !requires {
  Hooks::kRecordsPolls;
}
&&(requires { Hooks::PollsCanBeSkipped(1); } || kOnHelper<Hooks>);

// Whether the key poll about to be made is one a subtree searched whole asked the hooks about
// already (SearchCompactly): it is counted and left out.
template <class Hooks, int L>
inline bool PollPassed() {
  if constexpr (L <= kUncachedLineLength && kMaySkipPolls<Hooks> &&
                requires { Hooks::PollsCanBeSkipped(1); }) {
    SearchState& st = WorkState<Hooks>();
    if (st.pollsMade < st.pollsPassedUpTo) {
      ++st.pollsMade;
      return true;
    }
  }
  return false;
}

// The move loop of a node at the last ply of an iteration while nothing is traced. The best
// score, the move index and the poll countdown live in locals; what a key poll, a commit or the
// trace can look at is written back before each of them and at the end. Every child is a leaf
// whose score depends only on the mover's new longest run: one value for the squares that do
// not lengthen it, a run count for those that do.
template <class Hooks, int L>
LoopEnd LeafParentLoop(int p, const PlyPosition& position, int side, int runOther, int count,
                       uint64_t& empty) {
  SearchState& st = WorkState<Hooks>();
  const MoverSquares& mover = MeasureMover<Hooks, L>(p, position, side);
  // Scores from the mover's side for a child in which its longest run is `run`: a complete line
  // wins; otherwise both sides have the same placements and only the runs differ.
  const int waitingTable = LineScores[runOther];
  const auto scoreOfRun = [&](int run) {
    return run >= L ? kWinScore : LineScores[run] - waitingTable;
  };
  const int plainScore = scoreOfRun(mover.run);
  const int longerGain = scoreOfRun(mover.run + 1) - plainScore;

  const int alpha = st.alphaBound[p];
  const int beta = st.betaBound[p];
  const uint64_t evals = st.evalCount;
  int best = -kWinScore;
  int bestBefore = -kWinScore;  // the best before the last improvement
  int bestBit = -1;
  int index = 0;
  int countdown = st.pollCountdown;
  int score = 0;
  // With `evaluated` children so far and `window` the best score the window has taken in.
  const auto writeBack = [&](int evaluated, int window) {
    st.moveIndex[p] = static_cast<int16_t>(index);
    st.alphaBound[p] = static_cast<int16_t>(window > alpha ? window : alpha);
    st.bestScore[p] = static_cast<int16_t>(best);
    st.pollCountdown = static_cast<int16_t>(countdown);
    st.evalCount = evals + static_cast<uint64_t>(evaluated);
    if (evaluated > 0) st.plyScore[p + 1] = static_cast<int16_t>(-score);
  };
  // The principal move is seen only by commits; written at the end and before them.
  const auto writePrincipal = [&] {
    if (bestBit >= 0) {
      st.principalMoves[p] = PlacementOnBit(bestBit);
      st.principalWritten |= static_cast<uint16_t>(1u << p);
    }
  };

  for (;;) {
    if (++index > count) break;
    if (--countdown < 0) {
      countdown = PollGap<Hooks>();
      if (!PollPassed<Hooks, L>()) {
        writeBack(index - 1, best);
        ++st.pollsMade;
        Hooks::Poll();
        if (st.abortSearch || st.traceNow != 0 || TraceSwitch<Hooks>() != 0) {
          writePrincipal();
          return st.abortSearch ? LoopEnd::kAbandoned : LoopEnd::kTraced;
        }
      }
    }
    const int bit = std::countr_zero(empty);
    empty &= empty - 1;
    const uint64_t square = uint64_t{1} << bit;
    // Without a branch on the lengthening squares: which children lengthen a run follows no
    // pattern the processor could predict.
    score = plainScore + static_cast<int>((mover.lengthening >> bit) & 1) * longerGain;
    if ((mover.lengthening2 & square) != 0)
      score = scoreOfRun(LongestRunOf<L>(mover.mine | square));
    if (score > best) {
      bestBefore = best;
      best = score;
      bestBit = bit;
      if (p == 1) {
        writeBack(index, best);
        RecordBestAt<Hooks>(p, bit);
      }
    }
    if (best >= beta) break;
  }
  // A cut-off leaves the window as it was before the move that made it.
  const bool cut = index <= count;
  writeBack(cut ? index : count, cut ? bestBefore : best);
  writePrincipal();
  st.plyScore[p] = static_cast<int16_t>(best);
  return LoopEnd::kDone;
}

// Whether `polls` key polls (up to a node's squares) may be left out: none, those a subtree
// searched whole asked about already (SearchCompactly), or the hooks allow it.
template <class Hooks, int L>
inline bool PollsMayBeLeftOut(uint64_t polls) {
  if (polls == 0) return true;
  if constexpr (!kMaySkipPolls<Hooks>) {
    return false;
  } else if constexpr (requires { Hooks::PollsCanBeSkipped(1); }) {
    if constexpr (L <= kUncachedLineLength) {
      const SearchState& st = WorkState<Hooks>();
      if (st.pollsMade + polls <= st.pollsPassedUpTo) return true;
    }
    return Hooks::PollsCanBeSkipped(static_cast<int>(polls));
  } else {
    return true;
  }
}

// What a node at the last ply leaves behind once its children are scored, as its move loop
// would: its window, best score, principal move, move index and its leaf's score.
template <class Hooks>
inline void WriteLeafParent(int p, const LeafChildScores& r, int alpha, int count) {
  SearchState& st = WorkState<Hooks>();
  st.moveIndex[p] = static_cast<int16_t>(r.cut ? r.tries : count + 1);
  st.alphaBound[p] = static_cast<int16_t>(r.window > alpha ? r.window : alpha);
  st.bestScore[p] = static_cast<int16_t>(r.best);
  st.plyScore[p + 1] = static_cast<int16_t>(-r.last);
  st.principalMoves[p] = PlacementOnBit(r.bestBit);
  st.principalWritten |= static_cast<uint16_t>(1u << p);
  st.plyScore[p] = static_cast<int16_t>(r.best);
}

// A node at the last ply of an iteration, below the root, while nothing is traced: its children
// scored from masks, with what its move loop would have left — the window, the best score, the
// principal move, the counter and the poll countdown. The key polls among its children are left
// out where none of them would act; false, with nothing changed, where one might: the move loop
// then meets them.
template <class Hooks, int L>
[[gnu::noinline]] bool LeavesByMasks(int p, const PlyPosition& position, int side, int runOther,
                                     int count, uint64_t empty) {
  SearchState& st = WorkState<Hooks>();
  MoverSquares& mover = MeasureMover<Hooks, L>(p, position, side);
  const LeafChildScores r =
      ScoreLeafChildren<L>(mover, mover, runOther, empty, count, st.betaBound[p]);
  using Rhythm = PollRhythm<Hooks>;
  const uint64_t countdown = static_cast<uint64_t>(st.pollCountdown);
  const uint64_t tries = static_cast<uint64_t>(r.tries);
  const uint64_t polls = Rhythm::Polls(tries, countdown);
  if (!PollsMayBeLeftOut<Hooks, L>(polls)) return false;
  st.pollCountdown = Rhythm::CountdownAfter(tries, countdown);
  st.pollsMade += polls;
  st.evalCount += tries;
  WriteLeafParent<Hooks>(p, r, st.alphaBound[p], count);
  return true;
}

// The move loop of a node one ply above the last of an iteration, below the root, while nothing
// is traced. Its children are nodes at the last ply, each scored from masks in the loop itself
// (as LeavesByMasks scores one) without a ply of its own: the child's position is this node's
// with the mover's piece added (and its oldest taken off), so the child's mover — this node's
// other side — is measured once for all of them. The window, the best score, the move index
// and the poll countdown live in locals, as in LeafParentLoop; what the last child left at its
// ply is written before a key poll and at the end. A child whose key polls might act is left to
// InteriorMoves (kChildPolls: it goes on from moveIndex, whose poll has been made).
enum class UpperLoopEnd : uint8_t {
  kDone,
  kAbandoned,
  kTraced,       // the trace was switched on at the poll of the move at moveIndex
  kChildPolls,   // the move at moveIndex, whose poll has been made, is to be searched by
                 // InteriorMoves, where the key polls of its subtree can act
  kTracedAfter,  // the trace was switched on in the subtree of the move at moveIndex, which is
                 // done: InteriorMoves goes on with the next
};

// The loop itself, with the node's mover measured (`moverWhole`), and the children's
// (`nextWhole`, the other side's); `pieces` and `otherPieces` are the two sides' pieces.
template <class Hooks, int L>
[[gnu::always_inline]] inline UpperLoopEnd NextToLastMoves(int p, const MoverRuns& moverWhole,
                                                           MoverSquares& nextWhole, uint64_t pieces,
                                                           uint64_t otherPieces, int side,
                                                           int runOther, int count,
                                                           uint64_t& emptyLeft) {
  SearchState& st = WorkState<Hooks>();
  using Rhythm = PollRhythm<Hooks>;
  const int other = Opponent(side);
  // Copies: the stores to the search state below could otherwise be taken to change them.
  const MoverRuns mover = moverWhole;
  const MoverRuns next = nextWhole;
  // The children's empty squares but the one placed on, and their number: one fewer, or the
  // same where the placement takes the oldest piece off.
  const uint64_t childEmpty = kBoardMasks[L] & ~(mover.mine | otherPieces);
  const int childCount = count - 1 + (mover.mine != pieces ? 1 : 0);

  const int beta = st.betaBound[p];
  int alpha = st.alphaBound[p];
  int best = -kWinScore;
  int bestBit = -1;
  int index = 0;
  int score = 0;
  int countdown = st.pollCountdown;
  uint64_t empty = emptyLeft;
  // The principal move of the last child scored from masks (a square, or -1): of its ply, only
  // that can be seen later (by the best-move display, in an iteration whose node above it records
  // no best); the rest is written again before anything reads it.
  int pendingPrincipal = -1;
  const auto writeChild = [&] {
    if (pendingPrincipal < 0) return;
    st.principalMoves[p + 1] = PlacementOnBit(pendingPrincipal);
    st.principalWritten |= static_cast<uint16_t>(1u << (p + 1));
    pendingPrincipal = -1;
  };
  const auto writeBack = [&] {
    writeChild();
    st.moveIndex[p] = static_cast<int16_t>(index);
    st.alphaBound[p] = static_cast<int16_t>(alpha);
    st.bestScore[p] = static_cast<int16_t>(best);
    st.pollCountdown = static_cast<int16_t>(countdown);
    if (index > 1) st.plyScore[p] = static_cast<int16_t>(score);
    if (bestBit >= 0) {
      st.principalMoves[p] = PlacementOnBit(bestBit);
      st.principalWritten |= static_cast<uint16_t>(1u << p);
    }
  };

  for (;;) {
    if (++index > count) break;
    if (--countdown < 0) {
      // This move's poll is left out as its children's are where it would not act.
      countdown = Rhythm::kGap;
      if (PollsMayBeLeftOut<Hooks, L>(1)) {
        ++st.pollsMade;
      } else {
        writeBack();
        ++st.pollsMade;
        Hooks::Poll();
        if (st.abortSearch) return UpperLoopEnd::kAbandoned;
        if (st.traceNow != 0 || TraceSwitch<Hooks>() != 0) {
          emptyLeft = empty;
          return UpperLoopEnd::kTraced;
        }
      }
    }
    const int bit = std::countr_zero(empty);
    const uint64_t square = uint64_t{1} << bit;
    const int run = RunAfterPlacing<L>(mover, bit);
    int childScore;
    if (run >= L || childCount == 0) [[unlikely]] {
      // The child is a leaf: the placement completed a line (or left no square).
      writeBack();
      st.traceNow = static_cast<int16_t>(TraceSwitch<Hooks>());
      st.searchPly = static_cast<int16_t>(p + 1);
      st.runs[p + 1][other] = static_cast<int8_t>(runOther);
      st.runs[p + 1][side] = static_cast<int8_t>(run);
      st.childRun[p] = static_cast<int8_t>(run);
      // The child's side to move is this node's other side; this node's mover waits there.
      const int childToMove = runOther;
      childScore = LeafValue(childToMove, run, run >= L ? 0 : childCount, L);
      st.plyScore[p + 1] = static_cast<int16_t>(childScore);
      ++st.evalCount;
      Hooks::Evaluated();
      st.searchPly = static_cast<int16_t>(p);
    } else {
      const LeafNodeScore r =
          ScoreLeafNode<L>(next, nextWhole, run, childEmpty & ~square, childCount, -alpha);
      if (r.tries <= countdown) {
        countdown -= r.tries;
      } else {
        const uint64_t tries = static_cast<uint64_t>(r.tries);
        const uint64_t before = static_cast<uint64_t>(countdown);
        const uint64_t polls = Rhythm::Polls(tries, before);
        if (!PollsMayBeLeftOut<Hooks, L>(polls)) {
          writeBack();
          emptyLeft = empty;
          return UpperLoopEnd::kChildPolls;
        }
        countdown = Rhythm::CountdownAfter(tries, before);
        st.pollsMade += polls;
      }
      st.evalCount += static_cast<uint64_t>(r.tries);
      pendingPrincipal = r.bestBit;
      childScore = r.best;
    }
    empty &= empty - 1;
    score = -childScore;
    if (score > best) {
      best = score;
      bestBit = bit;
    }
    if (best >= beta) break;
    if (best > alpha) alpha = best;
  }
  writeBack();
  st.plyScore[p] = static_cast<int16_t>(best);
  return UpperLoopEnd::kDone;
}

template <class Hooks, int L>
UpperLoopEnd NextToLastPlyLoop(int p, const PlyPosition& position, int side, int runOther,
                               int count, uint64_t& emptyLeft) {
  SearchState& st = WorkState<Hooks>();
  const int other = Opponent(side);
  const MoverRuns mover = MeasureMover<Hooks, L>(p, position, side);
  st.moverFresh[p + 1] = false;
  MoverSquares& nextWhole = MeasureMover<Hooks, L>(p + 1, position, other);
  return NextToLastMoves<Hooks, L>(p, mover, nextWhole, position.pieces[side],
                                   position.pieces[other], side, runOther, count, emptyLeft);
}

// Hooks that let nodes share their moves: they can tell whether any of the next key polls
// would do something (stop the search, switch the trace), in which case the node searches the
// move itself and meets those polls where the search on one thread meets them.
template <class Hooks>
inline constexpr bool kCanShare = requires {
  Hooks::PollsWouldAct(1);
};
template <class Hooks>
inline constexpr bool kRecordsPolls = requires {
  Hooks::kRecordsPolls;
};
// Below the root, a node shares its moves only when the iteration reaches this many plies below
// it, and only after its first move (the later ones then have its window from that move).
inline constexpr int kSharedSubtreeDepth = 3;

// Move `index` of the sharing node at ply q from a helper, if one searched it under the node's
// alpha: the counter, the polls inside its subtree and the principal moves are taken over as if
// the node had searched it. False when the node must search it itself.
template <class Hooks>
bool TakeHelperResult(int q, int index, uint64_t later, int alpha) {
  if constexpr (!kCanShare<Hooks>) {
    return false;
  } else {
    SearchState& st = ctx.search;
    ShareLaterMoves(q, index, later, alpha);
    for (;;) {
      const ChildResult* r = nullptr;
      const ChildAnswer answer = TakeChild(q, index, alpha, r);
      if (answer == ChildAnswer::kSearchIt) return false;
      if (answer == ChildAnswer::kRunning) {
        if (Hooks::PollsWouldAct(1)) break;
        WaitForChild(q, index, [] { return Hooks::PollsWouldAct(1); });
        continue;
      }
      using Rhythm = PollRhythm<Hooks>;
      const uint64_t tries = r->tries;
      const uint64_t countdown = static_cast<uint64_t>(st.pollCountdown);
      const uint64_t polls = Rhythm::Polls(tries, countdown);
      if (polls > 0 && Hooks::PollsWouldAct(static_cast<int>(polls))) break;
      const uint64_t base = st.evalCount;
      if constexpr (kRecordsPolls<Hooks>) {
        // Each poll met where the search on one thread meets it: the helper kept every try's.
        int left = st.pollCountdown;
        for (uint64_t t = 0; t < tries; ++t) {
          if (--left >= 0) continue;
          left = static_cast<int>(Rhythm::kGap);
          const HelperPoll& at = r->polls[static_cast<size_t>(t)];
          st.evalCount = base + at.evals;
          st.searchPly = at.ply;
          st.moveIndex[at.ply] = at.moveIndex;
          st.pollCountdown = static_cast<int16_t>(Rhythm::kGap);
          Hooks::Poll();
        }
        st.searchPly = static_cast<int16_t>(q);
      }
      st.pollCountdown = Rhythm::CountdownAfter(tries, countdown);
      st.pollsMade += polls;
      st.evalCount = base + r->evals;
      st.traceNow = 0;
      st.plyScore[q + 1] = static_cast<int16_t>(r->score);
      for (int i = q + 1; i < kPlies - 1; ++i) {
        if (r->principal[i].kind == -1) continue;
        st.principalMoves[i] = r->principal[i];
        st.principalWritten |= static_cast<uint16_t>(1u << i);
      }
      NoteChildTaken(q);
      return true;
    }
    DropChild(q, index);
    return false;
  }
}

template <class Hooks, int L>
void SearchNode();
template <class Hooks, int L>
[[gnu::noinline]] void InteriorMoves(int p, int runOther, int count, uint64_t empty,
                                     bool leafChildren, bool quiet, bool polled, bool entered);

// What the children of a node two plies above the last of an iteration share, for entering them
// without a placement on the node's ply (StepIntoNextToLast).
struct NextToLastChildren {
  MoverRuns mover;       // their side to move, measured: the node's other side
  uint64_t otherPieces;  // that side's pieces
  int count;             // their empty squares
  int runSide;           // that side's longest run
  // The square the node's side takes off when it places again at the last ply: kPlacedPiece for
  // the piece the node places, -1 for none.
  int removal;
  bool enter;  // false where the children are to be searched as any other
};
inline constexpr int kPlacedPiece = 63;  // no square of the board
static_assert(kPlacedPiece > SquareBit(kMaxN, kMaxN));

// The same for the node at ply p on `position` with `side` to move.
template <class Hooks, int L>
inline NextToLastChildren ShareNextToLastChildren(int p, const PlyPosition& position, int side) {
  SearchState& st = WorkState<Hooks>();
  NextToLastChildren c{};
  const int childSide = Opponent(side);
  // Every placement changes the side's count and queue alike (PlaceOnPly), so the node's is
  // made on a copy with a square off the board, which then stands for the piece placed.
  PlyPosition after = position;
  PlaceOnPlyHere(after, side, kPlacedPiece, ctx.pieceLimit);
  const uint64_t off = TakenOffByPlacing(after, side, ctx.pieceLimit);
  c.removal = off != 0 ? std::countr_zero(off) : -1;
  c.count = L * L - after.count[kWhite] - after.count[kBlack];
  c.runSide = static_cast<uint8_t>(st.runs[p][childSide]);
  c.otherPieces = position.pieces[childSide];
  c.mover = MeasureMover<Hooks, L>(p + 1, position, childSide);
  c.enter = c.count > 0 && c.runSide < L;
  return c;
}

// The child, one ply above the last, after the placement on `bit` of the node at ply p, entered
// as SearchNodeHere enters it while nothing is traced: the child's position is the node's with
// the placement, whose pieces of the node's side (`placed`) and longest run (`run`) are known, so
// the placement is made on the node's ply only where something reads it: the child's plain loop
// once the trace is on or its children's polls might act, or the general entry for a child that
// is a leaf. Returns whether it was made.
template <class Hooks, int L>
[[gnu::always_inline]] inline bool StepIntoNextToLast(int p, PlyPosition& own, int side, int bit,
                                                      const NextToLastChildren& c, uint64_t placed,
                                                      int run) {
  SearchState& st = WorkState<Hooks>();
  const int q = p + 1;
  const int childSide = Opponent(side);
  if (run >= L || st.abortSearch || TraceSwitch<Hooks>() != 0) [[unlikely]] {
    PlaceOnPly(own, side, bit, ctx.pieceLimit);
    SearchNode<Hooks, L>();
    return true;
  }
  st.traceNow = 0;
  st.searchPly = static_cast<int16_t>(q);
  st.runs[q][childSide] = static_cast<int8_t>(c.runSide);
  st.runs[q][side] = static_cast<int8_t>(run);
  WorkPlies<Hooks>().moveLists[q].count = static_cast<int16_t>(c.count);
  uint64_t empty = kBoardMasks[L] & ~(c.otherPieces | placed);
  st.betaBound[q] = static_cast<int16_t>(-st.alphaBound[p]);
  st.alphaBound[q] = static_cast<int16_t>(-st.betaBound[p]);
  st.bestScore[q] = -kWinScore;
  st.moveIndex[q] = 0;
  // The children's mover is the node's side, which places again.
  uint64_t mine = placed;
  if (c.removal >= 0) mine &= ~(uint64_t{1} << (c.removal == kPlacedPiece ? bit : c.removal));
  MoverSquares& next = st.mover[q + 1];
  MeasurePieces<L>(next, mine, placed, run);
  st.moverFresh[q + 1] = true;
  const UpperLoopEnd end = NextToLastMoves<Hooks, L>(q, c.mover, next, c.otherPieces, placed,
                                                     childSide, run, c.count, empty);
  bool made = false;
  if (end != UpperLoopEnd::kDone && end != UpperLoopEnd::kAbandoned) [[unlikely]] {
    // As SearchNodeHere goes on after the loop: the plain loop from the move it stopped at.
    PlaceOnPly(own, side, bit, ctx.pieceLimit);
    made = true;
    const bool polled = end == UpperLoopEnd::kTraced || end == UpperLoopEnd::kChildPolls;
    const bool quiet = end == UpperLoopEnd::kChildPolls;
    InteriorMoves<Hooks, L>(q, run, c.count, empty, false, quiet, polled, true);
  }
  st.searchPly = static_cast<int16_t>(p);
  if (st.traceNow > 0) {
    if (!made) PlaceOnPly(own, side, bit, ctx.pieceLimit);
    made = true;
    Hooks::TraceBoard(p);
  }
  return made;
}

// The move loop of an interior node below the root and the sharing plies (or of hooks that share
// nothing) whose children are interior nodes, while nothing is traced: the move index, the best
// score and move live in locals and are written before the node's own key polls and at the end; the
// window is written as it changes, since the children read it. A move is taken back by restoring
// what its placement changed from the parent's ply. Hands over to InteriorMoves once the trace is
// on.
template <class Hooks, int L>
[[gnu::noinline]] UpperLoopEnd QuietInteriorLoop(int p, const PlyPosition& position, int side,
                                                 int count, uint64_t& emptyLeft) {
  SearchState& st = WorkState<Hooks>();
  PlyStore& plies = WorkPlies<Hooks>();
  PlyPosition& own = plies.ply[p];
  own = position;
  const MoverRuns mover = MeasureMover<Hooks, L>(p, position, side);
  st.moverFresh[p + 1] = false;
  const int pieceLimit = ctx.pieceLimit;
  // Children one ply above the last are entered without a placement where nothing reads it.
  NextToLastChildren nextToLast{};
  if (st.iterDepth == p + 2) nextToLast = ShareNextToLastChildren<Hooks, L>(p, position, side);
  const int beta = st.betaBound[p];
  int alpha = st.alphaBound[p];
  int best = -kWinScore;
  int bestBit = -1;
  int index = 0;
  uint64_t empty = emptyLeft;
  const auto writeBack = [&] {
    st.moveIndex[p] = static_cast<int16_t>(index);
    st.bestScore[p] = static_cast<int16_t>(best);
    if (bestBit >= 0) {
      st.principalMoves[p] = PlacementOnBit(bestBit);
      st.principalWritten |= static_cast<uint16_t>(1u << p);
    }
  };
  for (;;) {
    if (++index > count) break;
    if (--st.pollCountdown < 0) {
      st.pollCountdown = PollGap<Hooks>();
      if (!PollPassed<Hooks, L>()) {
        writeBack();
        ++st.pollsMade;
        Hooks::Poll();
        if (st.abortSearch) return UpperLoopEnd::kAbandoned;
        if (st.traceNow != 0 || TraceSwitch<Hooks>() != 0) {
          emptyLeft = empty;
          return UpperLoopEnd::kTraced;
        }
      }
    }
    const int bit = std::countr_zero(empty);
    empty &= empty - 1;
    const int run = RunAfterPlacing<L>(mover, bit);
    st.childRun[p] = static_cast<int8_t>(run);
    bool made = true;
    if (nextToLast.enter) {
      made = StepIntoNextToLast<Hooks, L>(p, own, side, bit, nextToLast,
                                          mover.mine | (uint64_t{1} << bit), run);
    } else {
      PlaceOnPly(own, side, bit, pieceLimit);
      SearchNode<Hooks, L>();
    }
    const int score = -st.plyScore[p + 1];
    const bool traced = st.traceNow > 0;
    if (traced) {
      st.plyScore[p] = static_cast<int16_t>(score);
      Hooks::TraceUndo(p);
    }
    if (made) {
      own.pieces[side] = position.pieces[side];
      own.count[side] = position.count[side];
      own.ring[side] = position.ring[side];
    }
    if (traced) Hooks::TraceBoard(p);
    if (st.abortSearch) {
      writeBack();
      return UpperLoopEnd::kAbandoned;
    }
    if (score > best) {
      best = score;
      bestBit = bit;
    }
    if (traced) {
      st.bestScore[p] = static_cast<int16_t>(best);
      Hooks::TraceFigures(p);
    }
    if (best >= beta) break;
    if (best > alpha) {
      alpha = best;
      st.alphaBound[p] = static_cast<int16_t>(alpha);
    }
    if (traced || TraceSwitch<Hooks>() != 0) {
      writeBack();
      emptyLeft = empty;
      return UpperLoopEnd::kTracedAfter;
    }
  }
  writeBack();
  st.plyScore[p] = static_cast<int16_t>(best);
  return UpperLoopEnd::kDone;
}

// The move loop of an interior node, and of a node at the last ply of an iteration while the
// trace is on: apart from SearchNode's entry, so that a node whose children are leaves does not
// pay for this loop's registers. `polled` is set when the move at moveIndex has had its poll,
// `entered` when the node's entry was shown already: it goes on from moveIndex.
template <class Hooks, int L>
[[gnu::noinline]] void InteriorMoves(int p, int runOther, int count, uint64_t empty,
                                     bool leafChildren, bool quiet, bool polled, bool entered) {
  SearchState& st = WorkState<Hooks>();
  PlyStore& plies = WorkPlies<Hooks>();
  const PlyPosition& position = plies.ply[p - 1];
  const int side = plies.plySide[p];
  MoveList& list = plies.moveLists[p];
  bool sharing = false;
  plies.ply[p] = position;
  if (st.traceNow > 0 && !entered) Hooks::TraceBoard(p);
  LeafChildren children{};
  if (leafChildren) children = CaptureLeafChildren(position, side, runOther);
  // The children measure their mover afresh, and learn the run of this node's mover from it.
  const MoverSquares& mover = MeasureMover<Hooks, L>(p, position, side);
  st.moverFresh[p + 1] = false;
  if constexpr (kCanShare<Hooks>) {
    // The root shares its moves, and the node below it on this thread's path when the
    // subtrees of its moves are deep enough to be worth a helper.
    sharing = p <= kSharingPlies && (p == 1 || st.iterDepth - p >= kSharedSubtreeDepth) &&
              !leafChildren && SharingAfter(st.previousIterationEvals);
    if (sharing) {
      SharedNode node;
      node.ply = p;
      node.position = position;
      for (int i = 0; i < kPlies; ++i) node.plySide[i] = plies.plySide[i];
      node.iterDepth = st.iterDepth;
      node.beta = st.betaBound[p];
      node.runs[kWhite] = st.runs[p][kWhite];
      node.runs[kBlack] = st.runs[p][kBlack];
      node.lineLength = L;
      node.pieceLimit = ctx.pieceLimit;
      node.recordPolls = kRecordsPolls<Hooks>;
      node.mover = mover;
      BeginSharing(node);
    }
  }
  for (;;) {
    int index = st.moveIndex[p];
    if (!polled) {
      index = ++st.moveIndex[p];
      if (index > count) break;
      if (--st.pollCountdown < 0) {
        st.pollCountdown = PollGap<Hooks>();
        if (!PollPassed<Hooks, L>()) {
          ++st.pollsMade;
          Hooks::Poll();
          quiet = st.traceNow == 0 && TraceSwitch<Hooks>() == 0;
        }
      }
      if (st.abortSearch) goto done;
    }
    polled = false;
    const int bit = std::countr_zero(empty);
    empty &= empty - 1;
    if (leafChildren && quiet) {
      st.plyScore[p] = static_cast<int16_t>(-LeafAfterMove<L>(children, p, bit));
    } else if (sharing && quiet && (p == 1 || index > 1) &&
               TakeHelperResult<Hooks>(p, index, empty, st.alphaBound[p])) {
      st.plyScore[p] = static_cast<int16_t>(-st.plyScore[p + 1]);
    } else if (quiet) {
      // Nothing is traced: the move needs no list entry and no check, and taking it back
      // restores only what the placement changed.
      PlyPosition& own = plies.ply[p];
      const uint64_t savedPieces = own.pieces[side];
      const int16_t savedCount = own.count[side];
      const PieceRing savedRing = own.ring[side];
      PlaceOnPly(own, side, bit, ctx.pieceLimit);
      st.childRun[p] = static_cast<int8_t>(RunAfterPlacing<L>(mover, bit));
      SearchNode<Hooks, L>();
      st.plyScore[p] = static_cast<int16_t>(-st.plyScore[p + 1]);
      if (st.traceNow > 0) Hooks::TraceUndo(p);
      own.pieces[side] = savedPieces;
      own.count[side] = savedCount;
      own.ring[side] = savedRing;
      if (st.traceNow > 0) Hooks::TraceBoard(p);
      if (st.abortSearch) goto done;
      quiet = st.traceNow == 0 && TraceSwitch<Hooks>() == 0;
    } else {
      list.m[index] = PlacementOnBit(bit);
      const bool placed = TryMove<Hooks>(p, index);
      st.childRun[p] = static_cast<int8_t>(placed ? RunAfterPlacing<L>(mover, bit)
                                                  : LongestRunOf<L>(plies.ply[p].pieces[side]));
      if (st.traceNow > 0) Hooks::TraceWindow(p);
      SearchNode<Hooks, L>();
      st.plyScore[p] = static_cast<int16_t>(-st.plyScore[p + 1]);
      UndoTryMove<Hooks>(p);
      if (st.abortSearch) goto done;
      quiet = st.traceNow == 0 && TraceSwitch<Hooks>() == 0;
    }
    if (st.plyScore[p] > st.bestScore[p]) {
      st.bestScore[p] = st.plyScore[p];
      RecordBestAt<Hooks>(p, bit);
    }
    if (st.traceNow > 0) Hooks::TraceFigures(p);
    if (st.bestScore[p] >= st.betaBound[p]) break;
    if (st.bestScore[p] > st.alphaBound[p]) st.alphaBound[p] = st.bestScore[p];
  }
  st.plyScore[p] = st.bestScore[p];
done:
  if (sharing) EndSharing(p);
}

// A subtree searched as a whole on a small board while nothing is traced: the positions are the
// nodes' arguments, and of the search state only what can be read afterwards is written — the
// counter as each leaf that calls Evaluated sees it, the polls as they are made, and at the end
// the principal move each ply's last node left, the countdown and the root's figures. Its key
// polls are asked of the hooks as the nodes' loops ask them (one for each move, one sum for the
// children of a node at the last ply), and left out; at the first that might act it gives up.
//
// A placement changes its side's count and queue alike whichever square it is on (PlaceOnPly), so
// what each ply's placement takes off is worked out once at the subtree's root: a piece on the
// board there, or the piece of an earlier placement in the subtree, or none. The nodes' counts of
// empty squares are the same at each ply too.
struct CompactSubtree {
  static constexpr int kNoPly = kPlies;  // its placed square is none

  int countdown = 0;
  int iterDepth = 0;
  bool gaveUp = false;
  uint16_t written = 0;  // plies with a principal move
  int8_t principal[kPlies] = {};
  uint8_t count[kPlies + 1] = {};    // the empty squares of the nodes at each ply
  int8_t offFrom[kPlies] = {};       // the ply whose placed piece the placement takes off
  uint64_t rootOff[kPlies] = {};     // the root's piece it takes off instead, or 0
  uint64_t placed[kPlies + 1] = {};  // the square placed at each ply on the path, none at kNoPly

  void Record(int p, int bit) {
    principal[p] = static_cast<int8_t>(bit);
    written |= static_cast<uint16_t>(1u << p);
  }
  // The square the placement at ply q takes off, as a mask (0 for none).
  uint64_t Off(int q) const { return rootOff[q] | placed[offFrom[q]]; }
};

// The squares, off the board, that stand for the pieces the subtree places: ply q's is
// kFirstMark + q.
inline constexpr int kFirstMark = 64 - kPlies;
static_assert(kFirstMark > SquareBit(kMaxN, kMaxN));

// Works out the subtree's removals and counts for its root at ply p on `position`, `side` to
// move: the placements of the plies p to the iteration's last are made as the rules make them,
// each on its ply's mark, so what each takes off is a root piece or an earlier ply's mark.
template <int L>
inline void PlanCompactSubtree(CompactSubtree& k, const PlyPosition& position, int p, int side,
                               int limit) {
  PlyPosition path = position;
  for (int q = p, s = side;; ++q, s = Opponent(s)) {
    k.count[q] = static_cast<uint8_t>(L * L - path.count[kWhite] - path.count[kBlack]);
    if (q > k.iterDepth) break;
    const uint64_t off = TakenOffByPlacing(path, s, limit);
    const bool ofAPlacement = off >= uint64_t{1} << kFirstMark;
    k.rootOff[q] = ofAPlacement ? 0 : off;
    k.offFrom[q] = static_cast<int8_t>(ofAPlacement ? std::countr_zero(off) - kFirstMark
                                                    : CompactSubtree::kNoPly);
    PlaceOnPlyHere(path, s, kFirstMark + q, limit);
  }
}

// The measure of the pieces `mine` for their placement.
template <int L>
inline MoverRuns MeasureOf(uint64_t mine) {
  MoverRuns m;
  m.mine = mine;
  LookUpMover<L>(mine, m);
  return m;
}

// The poll of a move of the subtree, on the subtree's countdown; false where it might act.
template <class Hooks, int L>
inline bool CompactMovePoll(int& countdown) {
  if (--countdown >= 0) return true;
  countdown = PollGap<Hooks>();
  if (!PollsMayBeLeftOut<Hooks, L>(1)) return false;
  ++WorkState<Hooks>().pollsMade;
  return true;
}

// The polls of the `tries` children tried by a node at the last ply; false where one might act.
template <class Hooks, int L>
inline bool CompactLeafPolls(int& countdown, int tries) {
  if (tries <= countdown) {
    countdown -= tries;
    return true;
  }
  using Rhythm = PollRhythm<Hooks>;
  const uint64_t all = static_cast<uint64_t>(tries);
  const uint64_t before = static_cast<uint64_t>(countdown);
  const uint64_t polls = Rhythm::Polls(all, before);
  if (!PollsMayBeLeftOut<Hooks, L>(polls)) return false;
  countdown = Rhythm::CountdownAfter(all, before);
  WorkState<Hooks>().pollsMade += polls;
  return true;
}

// A node of the subtree that is a leaf before the last ply: a line complete or no square left.
template <class Hooks>
inline int CompactLeaf(int runSide, int runOther, int count, int lineLength) {
  ++WorkState<Hooks>().evalCount;
  Hooks::Evaluated();
  return LeafValue(runSide, runOther, count, lineLength);
}

// What the moves of a node one above the last return where a poll might act.
inline constexpr int kGaveUp = std::numeric_limits<int>::min();

// The nodes of the subtree at ply p, with the side to move's pieces `pieces` before its
// placement's removal, measured after it (`mover`), and the other side's `otherPieces`; the runs
// are the two sides' longest runs. Each node measures its other side once for all its children,
// whose moves leave that side's pieces as they were.

// The moves of a node one above the last: its children are at the last ply, their mover (this
// node's other side, measured as `next`) the same for all, and their children are scored from
// masks, as in NextToLastMoves. The countdown is the caller's copy of the subtree's.
template <class Hooks, int L>
[[gnu::always_inline]] inline int CompactNextToLastMoves(CompactSubtree& k, int& countdown, int p,
                                                         uint64_t pieces, uint64_t otherPieces,
                                                         const MoverRuns& mover,
                                                         const MoverRuns& next, int runOther,
                                                         int alpha, int beta) {
  SearchState& st = WorkState<Hooks>();
  const int childCount = k.count[p + 1];
  // The children's empty squares but the one placed on.
  const uint64_t childEmpty = kBoardMasks[L] & ~(mover.mine | otherPieces);
  int best = -kWinScore;
  int bestBit = -1;
  // Of the children's principal moves only the last one's stands: recorded once, at the end.
  int childBit = -1;
  for (uint64_t empty = kBoardMasks[L] & ~(pieces | otherPieces); empty != 0; empty &= empty - 1) {
    if (!CompactMovePoll<Hooks, L>(countdown)) [[unlikely]]
      return kGaveUp;
    const int bit = std::countr_zero(empty);
    const uint64_t square = uint64_t{1} << bit;
    const int run = RunAfterPlacing<L>(mover, bit);
    int childScore;
    if (run >= L || childCount == 0) [[unlikely]] {
      // The child's side to move is this node's other side; this node's mover waits there.
      const int childToMove = runOther;
      childScore = CompactLeaf<Hooks>(childToMove, run, run >= L ? 0 : childCount, L);
    } else {
      const LeafNodeScore r = ScoreLeafNode<L>(next, run, childEmpty & ~square, childCount, -alpha);
      if (!CompactLeafPolls<Hooks, L>(countdown, r.tries)) [[unlikely]]
        return kGaveUp;
      st.evalCount += static_cast<uint64_t>(r.tries);
      childBit = r.bestBit;
      childScore = r.best;
    }
    const int score = -childScore;
    if (score > best) {
      best = score;
      bestBit = bit;
    }
    if (best >= beta) break;
    if (best > alpha) alpha = best;
  }
  if (childBit >= 0) k.Record(p + 1, childBit);
  // A node whose every child loses records no best, as its move loop would not.
  if (bestBit >= 0) k.Record(p, bestBit);
  return best;
}

// A node one ply above the last.
template <class Hooks, int L>
int CompactNextToLast(CompactSubtree& k, int p, uint64_t pieces, uint64_t otherPieces,
                      const MoverRuns& mover, int runSide, int runOther, int alpha, int beta) {
  if (runSide >= L || runOther >= L || k.count[p] == 0) [[unlikely]]
    return CompactLeaf<Hooks>(runSide, runOther, 0, L);
  const MoverRuns next = MeasureOf<L>(otherPieces & ~k.Off(p + 1));
  int countdown = k.countdown;
  const int best = CompactNextToLastMoves<Hooks, L>(k, countdown, p, pieces, otherPieces, mover,
                                                    next, runOther, alpha, beta);
  if (best == kGaveUp) [[unlikely]] {
    k.gaveUp = true;
    return 0;
  }
  k.countdown = countdown;
  return best;
}

// A node two plies above the last: its children's moves are searched in its own loop. The
// children's children are this side's again, with its pieces after the placement less what its
// next placement takes off: a piece fixed for all, or the one placed here.
template <class Hooks, int L>
int CompactTwoAbove(CompactSubtree& k, int p, uint64_t pieces, uint64_t otherPieces,
                    const MoverRuns& mover, int runSide, int runOther, int alpha, int beta) {
  const int childCount = k.count[p + 1];
  if (runSide >= L || runOther >= L || k.count[p] == 0) [[unlikely]]
    return CompactLeaf<Hooks>(runSide, runOther, 0, L);
  const MoverRuns next = MeasureOf<L>(otherPieces & ~k.Off(p + 1));
  const bool offPlacedHere = k.offFrom[p + 2] == p;
  const uint64_t offAgain = k.rootOff[p + 2] | (offPlacedHere ? 0 : k.placed[k.offFrom[p + 2]]);
  int countdown = k.countdown;
  int best = -kWinScore;
  int bestBit = -1;
  for (uint64_t empty = kBoardMasks[L] & ~(pieces | otherPieces); empty != 0; empty &= empty - 1) {
    if (!CompactMovePoll<Hooks, L>(countdown)) [[unlikely]] {
      k.gaveUp = true;
      return 0;
    }
    const int bit = std::countr_zero(empty);
    const uint64_t square = uint64_t{1} << bit;
    const int run = RunAfterPlacing<L>(mover, bit);
    // The child moves this node's other side, which waits with its run; this node's pieces and
    // run are the placement's.
    const uint64_t childPieces = otherPieces;
    const uint64_t childOtherPieces = mover.mine | square;
    const int childRunSide = runOther;
    const int childRunOther = run;
    int childScore;
    if (run >= L || childCount == 0) [[unlikely]] {
      childScore = CompactLeaf<Hooks>(childRunSide, childRunOther, 0, L);
    } else {
      // The child's mover, measured above, and its children's: this side again.
      const MoverRuns& childMover = next;
      const MoverRuns childNext =
          MeasureOf<L>(childOtherPieces & ~(offAgain | (offPlacedHere ? square : 0)));
      childScore =
          CompactNextToLastMoves<Hooks, L>(k, countdown, p + 1, childPieces, childOtherPieces,
                                           childMover, childNext, childRunOther, -beta, -alpha);
      if (childScore == kGaveUp) [[unlikely]] {
        k.gaveUp = true;
        return 0;
      }
    }
    const int score = -childScore;
    if (score > best) {
      best = score;
      bestBit = bit;
    }
    if (best >= beta) break;
    if (best > alpha) alpha = best;
  }
  k.countdown = countdown;
  if (bestBit >= 0) k.Record(p, bestBit);
  return best;
}

// A node three or more plies above the last.
template <class Hooks, int L>
int CompactNode(CompactSubtree& k, int p, uint64_t pieces, uint64_t otherPieces,
                const MoverRuns& mover, int runSide, int runOther, int alpha, int beta) {
  if (runSide >= L || runOther >= L || k.count[p] == 0) [[unlikely]]
    return CompactLeaf<Hooks>(runSide, runOther, 0, L);
  uint64_t empty = kBoardMasks[L] & ~(pieces | otherPieces);
  int best = -kWinScore;
  int bestBit = -1;
  const MoverRuns next = MeasureOf<L>(otherPieces & ~k.Off(p + 1));
  const bool childrenTwoAbove = k.iterDepth == p + 3;
  for (; empty != 0; empty &= empty - 1) {
    if (!CompactMovePoll<Hooks, L>(k.countdown)) [[unlikely]] {
      k.gaveUp = true;
      return 0;
    }
    const int bit = std::countr_zero(empty);
    const uint64_t square = uint64_t{1} << bit;
    const int run = RunAfterPlacing<L>(mover, bit);
    k.placed[p] = square;
    // The child moves this node's other side, which waits with its run; this node's pieces and
    // run are the placement's.
    const uint64_t childPieces = otherPieces;
    const uint64_t childOtherPieces = mover.mine | square;
    const int childRunSide = runOther;
    const int childRunOther = run;
    const int score =
        childrenTwoAbove ? -CompactTwoAbove<Hooks, L>(k, p + 1, childPieces, childOtherPieces, next,
                                                      childRunSide, childRunOther, -beta, -alpha)
                         : -CompactNode<Hooks, L>(k, p + 1, childPieces, childOtherPieces, next,
                                                  childRunSide, childRunOther, -beta, -alpha);
    if (k.gaveUp) [[unlikely]]
      return 0;
    if (score > best) {
      best = score;
      bestBit = bit;
    }
    if (best >= beta) break;
    if (best > alpha) alpha = best;
  }
  if (bestBit >= 0) k.Record(p, bestBit);
  return best;
}

// The node at ply p (below the sharing plies, with plies below it) searched as a compact subtree;
// false where one of its polls might act: the node's loops then search it, passing the polls
// the subtree asked the hooks about, and meet that one. The counter's marks made meanwhile are
// made again.
template <class Hooks, int L>
[[gnu::noinline]] bool SearchCompactly(int p, const PlyPosition& position, int side, int runSide,
                                       int runOther) {
  SearchState& st = WorkState<Hooks>();
  const uint64_t evals = st.evalCount;
  const uint64_t polls = st.pollsMade;
  CompactSubtree k;
  k.countdown = st.pollCountdown;
  k.iterDepth = st.iterDepth;
  PlanCompactSubtree<L>(k, position, p, side, ctx.pieceLimit);
  const uint64_t pieces = position.pieces[side];
  const uint64_t otherPieces = position.pieces[Opponent(side)];
  const MoverRuns mover = MeasureOf<L>(pieces & ~k.Off(p));
  const int alpha = st.alphaBound[p];
  const int beta = st.betaBound[p];
  const int left = st.iterDepth - p;
  const int score = left == 1   ? CompactNextToLast<Hooks, L>(k, p, pieces, otherPieces, mover,
                                                            runSide, runOther, alpha, beta)
                    : left == 2 ? CompactTwoAbove<Hooks, L>(k, p, pieces, otherPieces, mover,
                                                            runSide, runOther, alpha, beta)
                                : CompactNode<Hooks, L>(k, p, pieces, otherPieces, mover, runSide,
                                                        runOther, alpha, beta);
  if (k.gaveUp) [[unlikely]] {
    st.pollsPassedUpTo = st.pollsMade;
    st.pollsMade = polls;
    st.evalCount = evals;
    return false;
  }
  st.pollCountdown = static_cast<int16_t>(k.countdown);
  for (unsigned m = k.written; m != 0; m &= m - 1) {
    const int i = std::countr_zero(m);
    st.principalMoves[i] = PlacementOnBit(k.principal[i]);
  }
  st.principalWritten |= k.written;
  st.bestScore[p] = static_cast<int16_t>(score);
  st.plyScore[p] = static_cast<int16_t>(score);
  return true;
}

// A node searched: its score in plyScore at its ply, its leaves counted, its moves tried.
template <class Hooks, int L>
[[gnu::always_inline]] inline void SearchNodeHere() {
  SearchState& st = WorkState<Hooks>();
  if (st.abortSearch) return;
  const int p = st.searchPly + 1;
  st.traceNow = static_cast<int16_t>(TraceSwitch<Hooks>());
  st.searchPly = static_cast<int16_t>(p);

  // The node's position is its parent ply's. It is copied into the node's own ply only where
  // something uses the copy: an interior node makes its moves on it, the trace shows it.
  PlyStore& plies = WorkPlies<Hooks>();
  const PlyPosition& position = plies.ply[p - 1];
  const int side = plies.plySide[p];
  const int other = Opponent(side);

  // The moves are every empty square, none once either side has a complete line. Only the
  // other side has moved since the node above, so the side to move's run is known from there
  // (for the root, from SearchRoot). Runs are never negative.
  const int runSide = static_cast<uint8_t>(st.runs[p - 1][side]);
  const int runOther = static_cast<uint8_t>(st.childRun[p - 1]);
  st.runs[p][side] = static_cast<int8_t>(runSide);
  st.runs[p][other] = static_cast<int8_t>(runOther);
  // The board is L x L: the line length is the board's size.
  int count = L * L - position.count[kWhite] - position.count[kBlack];
  if (runSide >= L || runOther >= L) count = 0;

  if (st.iterDepth < p || count == 0) {
    // A leaf: the other side has the same placements, then the evaluation.
    if (st.traceNow > 0) {
      plies.ply[p] = position;
      Hooks::TraceBoard(p);
    }
    st.plyScore[p] = static_cast<int16_t>(LeafValue(runSide, runOther, count, L));
    ++st.evalCount;
    Hooks::Evaluated();
  } else {
    // The list's count is written here, its moves as they are reached, in scan order
    // (increasing bit numbers).
    MoveList& list = plies.moveLists[p];
    list.count = static_cast<int16_t>(count);
    uint64_t empty = kBoardMasks[L] & ~(position.pieces[kWhite] | position.pieces[kBlack]);
    // The children of the last ply of the iteration are leaves. The trace can be switched on
    // only where events are dispatched, in the key poll, so the test is redone after it.
    const bool leafChildren = st.iterDepth == p;
    bool quiet = st.traceNow == 0 && TraceSwitch<Hooks>() == 0;

    st.betaBound[p] = static_cast<int16_t>(-st.alphaBound[p - 1]);
    st.alphaBound[p] = static_cast<int16_t>(-st.betaBound[p - 1]);
    st.bestScore[p] = -kWinScore;
    st.moveIndex[p] = 0;
    // Set when the loop goes on with a move whose key poll has been made.
    bool polled = false;
    if (leafChildren && quiet) {
      if (p > 1 && LeavesByMasks<Hooks, L>(p, position, side, runOther, count, empty)) goto leave;
      const LoopEnd end = LeafParentLoop<Hooks, L>(p, position, side, runOther, count, empty);
      if (end != LoopEnd::kTraced) goto leave;
      // The trace is on from here: the slow loop needs the node's own ply.
      polled = true;
      quiet = false;
    }
    if constexpr (L <= kUncachedLineLength && kMaySkipPolls<Hooks>) {
      // The small boards' subtrees below the sharing plies, searched whole where no poll acts.
      if (!leafChildren && quiet && p > 1 && (!kCanShare<Hooks> || p > kSharingPlies) &&
          SearchCompactly<Hooks, L>(p, position, side, runSide, runOther))
        goto leave;
    }
    bool entered = polled;
    // Below the root, the lean loops; the sharing nodes' loop is InteriorMoves.
    const bool nextToLast = st.iterDepth == p + 1;
    if (!leafChildren && quiet && p > 1 && (nextToLast || !kCanShare<Hooks> || p > kSharingPlies)) {
      const UpperLoopEnd end =
          nextToLast ? NextToLastPlyLoop<Hooks, L>(p, position, side, runOther, count, empty)
                     : QuietInteriorLoop<Hooks, L>(p, position, side, count, empty);
      switch (end) {
        case UpperLoopEnd::kDone:
        case UpperLoopEnd::kAbandoned:
          goto leave;
        case UpperLoopEnd::kTraced:
          polled = true;
          quiet = false;
          break;
        case UpperLoopEnd::kChildPolls:
          polled = true;
          break;
        case UpperLoopEnd::kTracedAfter:
          quiet = false;
          break;
      }
      entered = true;
    }
    InteriorMoves<Hooks, L>(p, runOther, count, empty, leafChildren, quiet, polled, entered);
  }

leave:
  st.searchPly = static_cast<int16_t>(p - 1);
  if (st.traceNow > 0) Hooks::TraceBoard(p - 1);
}

// Hooks whose search may take a subtree's result from the table instead of searching it: they
// record no poll, and can tell whether the key polls the subtree would make may be skipped
// (Hooks::PollsCanBeSkipped(n): none of the next n would act; otherwise the subtree is searched
// and meets them). A helper's polls only stop it early, so a helper skips them.
template <class Hooks>
inline constexpr bool kSkipsPolls = requires {
  Hooks::PollsCanBeSkipped(1);
};
template <class Hooks>
inline constexpr bool kCachesSubtrees =
    !kRecordsPolls<Hooks> && (kSkipsPolls<Hooks> || kOnHelper<Hooks>);
// The nodes in the table lie below the sharing plies; their principal moves fit an entry.
static_assert(kMaxLevel + 1 - kSharingPlies <= kCachedPrincipalPlies);

// A node below the sharing plies with at least kCachedMinPlies left: its result from the table
// if the same node was searched before, otherwise searched and put there.
template <class Hooks, int L>
[[gnu::noinline]] void SearchCachedNode(int p, int left) {
  SearchState& st = WorkState<Hooks>();
  const PlyPosition& position = WorkPlies<Hooks>().ply[p - 1];
  const SubtreeKey key =
      MakeSubtreeKey(position, WorkPlies<Hooks>().plySide[p], left, -st.betaBound[p - 1],
                     -st.alphaBound[p - 1], L, ctx.pieceLimit);
  SubtreePair& pair = PairOf(searchThreads.table, key);
  using Rhythm = PollRhythm<Hooks>;
  const uint64_t countdown = static_cast<uint64_t>(st.pollCountdown);
  SubtreeResult e;
  if (FindSubtree(pair, key, e)) {
    // The tries step the countdown as they would have, and the polls among them are skipped:
    // none of them would have acted.
    const uint64_t tries = e.tries;
    const uint64_t polls = Rhythm::Polls(tries, countdown);
    bool skip = true;
    if constexpr (kSkipsPolls<Hooks>) {
      constexpr uint64_t kMost = std::numeric_limits<int>::max();
      skip =
          polls == 0 || Hooks::PollsCanBeSkipped(static_cast<int>(polls < kMost ? polls : kMost));
    }
    if (skip) {
      st.pollCountdown = Rhythm::CountdownAfter(tries, countdown);
      st.pollsMade += polls;
      st.evalCount += e.evals;
      st.plyScore[p] = e.score;
      st.traceNow = 0;
      // The principal moves stand from the node's ply down: the same node can be met at
      // another ply in another iteration.
      for (unsigned m = e.principal; m != 0; m &= m - 1) {
        const int i = std::countr_zero(m);
        st.principalMoves[p + i] = PlacementOnBit(e.square[i]);
      }
      st.principalWritten |= static_cast<uint16_t>(e.principal << p);
      return;
    }
  }
  const uint64_t evals = st.evalCount;
  const uint64_t polls = st.pollsMade;
  const uint16_t writtenBefore = st.principalWritten;
  st.principalWritten = 0;
  SearchNodeHere<Hooks, L>();
  const uint16_t written = st.principalWritten;
  st.principalWritten = written | writtenBefore;
  if (st.abortSearch) return;
  SubtreeResult r;
  r.evals = st.evalCount - evals;
  r.tries = Rhythm::Tries(st.pollsMade - polls, countdown, static_cast<uint64_t>(st.pollCountdown));
  r.score = st.plyScore[p];
  r.principal = static_cast<uint8_t>(written >> p);
  for (unsigned m = r.principal; m != 0; m &= m - 1) {
    const int i = std::countr_zero(m);
    const Move& move = st.principalMoves[p + i];
    r.square[i] = static_cast<uint8_t>(SquareBit(move.row, move.col));
  }
  StoreSubtree(pair, key, r, searchThreads.table.search);
}

template <class Hooks, int L>
void SearchNode() {
  if constexpr (kCachesSubtrees<Hooks>) {
    SearchState& st = WorkState<Hooks>();
    const int p = st.searchPly + 1;
    const int left = st.iterDepth - p;
    if (L > kUncachedLineLength && left >= kCachedMinPlies && p > kSharingPlies &&
        !st.abortSearch && TraceSwitch<Hooks>() == 0) {
      SearchCachedNode<Hooks, L>(p, left);
      return;
    }
  }
  SearchNodeHere<Hooks, L>();
}

// The root node, with the line length fixed for the whole search. The root's runs are measured
// here and handed to it as a parent hands them to its children.
template <class Hooks>
void SearchRoot() {
  WithLineLength(ctx.lineLength, []<int L>() {
    SearchState& st = WorkState<Hooks>();
    const PlyPosition& position = WorkPlies<Hooks>().ply[0];
    const int side = WorkPlies<Hooks>().plySide[1];
    st.runs[0][side] = static_cast<int8_t>(LongestRunOf<L>(position.pieces[side]));
    st.childRun[0] = static_cast<int8_t>(LongestRunOf<L>(position.pieces[Opponent(side)]));
    SearchNode<Hooks, L>();
  });
}

}  // namespace search_detail

// Runs the iterations 1 to level + 1 on the plies loaded by BeginSearch (search.h) and returns
// what the search found.
template <class Hooks>
SearchResult RunSearch() {
  SearchState& st = ctx.search;
  st.maxDepth = static_cast<int16_t>(ctx.settings.level + 1);
  // The entries this search writes are its own: an earlier search's give way to them first.
  ++searchThreads.table.search;
  Hooks::Cleared();
  st.evalCount = 0;
  st.previousIterationEvals = 0;
  st.pollCountdown = 0;
  st.pollsMade = 0;
  st.pollsPassedUpTo = 0;
  st.iterations = 0;
  PrepareMoverTable(ctx.lineLength);
  Hooks::DiscardKeys();
  for (st.iterDepth = 1; st.iterDepth <= st.maxDepth; ++st.iterDepth) {
    for (int p = 0; p < kPlies - 1; ++p) {
      st.alphaBound[p] = -kWinScore;
      st.betaBound[p] = kWinScore;
    }
    st.searchPly = 0;
    st.moverFresh[1] = false;
    const uint64_t before = st.evalCount;
    search_detail::SearchRoot<Hooks>();
    st.previousIterationEvals = st.evalCount - before;
    if (!st.abortSearch) ++st.iterations;
    if (std::abs(static_cast<int>(st.bestScore[1])) == kWinScore) break;
  }
  Hooks::Finished();
  return SearchResult{st.committed, st.bestScore[1], st.evalCount, st.iterations,
                      st.abortSearch ? st.abortReason : StopReason::kNone};
}

}  // namespace zanthe
