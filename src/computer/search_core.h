// The search: iterative deepening over fail-soft negamax alpha-beta, moves in scan order.
//
// What the search does besides searching — the key poll, the counter, the best-move display —
// comes from a hook set, a struct of static functions, so the game, the engine tool, the tests
// and the benchmarks run the same search with their own surroundings and no indirect calls:
//   Hooks::DiscardKeys()  before the first iteration
//   Hooks::Cleared()      the best-move display is cleared
//   Hooks::Poll()         the key poll, before the first move tried and every fourth after it
//   Hooks::Evaluated()    after each leaf evaluation (evalCount already counted)
//   Hooks::EvaluatedUnseen()  the same for a leaf beside the last ply when nothing is traced:
//                         nothing can look at the screen before the next Poll, Committed or
//                         Finished, so a deferred counter display may leave the showing to them
//   Hooks::Committed()    a root move was committed to bestMove
//   Hooks::Finished()     the iterations are over
// The trace of the search is drawn directly, only while traceNow is above 0.
#pragma once

#include <bit>
#include <cstdlib>

#include "computer/computer_player.h"
#include "computer/leaf_score.h"
#include "game/game_context.h"
#include "rules/plies.h"

namespace zanthe {

namespace search_detail {

// Makes move `index` of the ply's list on the ply's own board.
inline void TryMove(int ply, int index) {
  SearchState& st = ctx.search;
  PlyPosition& pos = ctx.plies.ply[ply];
  const Move& m = ctx.plies.moveLists[ply].m[index];
  const int bit = SquareBit(m.row, m.col);
  const unsigned n = static_cast<unsigned>(ctx.boardRows);
  const bool onBoard = static_cast<unsigned>(m.row - 1) < n && static_cast<unsigned>(m.col - 1) < n;
  const bool free = onBoard && ((pos.pieces[1] | pos.pieces[2]) & (uint64_t{1} << bit)) == 0;
  if (st.traceNow > 0) ShowTryLine(ply, index, m.row, m.col, free);
  if (!free) {
    if (st.traceNow > 0) {
      ShowProblemLine(ply, index, m.row, m.col);
      ShowPlyBoard(ply);
      WaitForKey();
    }
    return;
  }
  PlaceOnPly(pos, ctx.plies.plySide[ply], bit, ctx.pieceLimit);
  if (st.traceNow > 0) {
    ShowPlyBoard(ply);
    if (st.traceNow == 2) WaitForKey();
  }
}

// Restores the ply from its parent, queues included, so every sibling sees the same position.
inline void UndoTryMove(int ply) {
  if (ctx.search.traceNow > 0) DimTryLine(ply);
  ctx.plies.ply[ply] = ctx.plies.ply[ply - 1];
  if (ctx.search.traceNow > 0) ShowPlyBoard(ply);
}

// A new best move at a node; at the root it becomes the move to play unless the search is
// still in its first iteration without a win.
template <class Hooks>
inline void RecordBest(int ply, int index) {
  SearchState& st = ctx.search;
  const Move& m = ctx.plies.moveLists[ply].m[index];
  st.principalMoves[ply] = m;
  if (ply != 1) return;
  const int rootBest = st.bestScore[1];
  if (st.iterDepth > 1 || std::abs(rootBest) == kWinScore) {
    ctx.bestMove.kind = m.kind;
    ctx.bestMove.row = m.row;
    ctx.bestMove.col = m.col;
    ctx.bestMove.score = static_cast<int16_t>(rootBest);
    Hooks::Committed();
  }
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
  const PieceRing& ring = position.ring[mover];
  const int limit = ctx.pieceLimit;
  c.mine = position.pieces[mover];
  int pieces = position.count[1] + position.count[2] + 1;
  if (position.count[mover] >= limit && ring.length >= limit && ring.square[ring.head] != 0) {
    c.mine &= ~(uint64_t{1} << ring.square[ring.head]);
    --pieces;
  }
  c.count = ctx.boardRows * ctx.boardCols - pieces;
  c.mover = mover;
  c.waiting = Opponent(mover);
  c.runWaiting = runWaiting;
  c.lineLength = ctx.lineLength;
  return c;
}

// The child after the move to `bit`, with the same score and count as TryMove, the child node
// and UndoTryMove give when nothing is traced. Returns the child's score.
template <class Hooks>
inline int LeafAfterMove(const LeafChildren& c, int p, int bit) {
  SearchState& st = ctx.search;
  const int runMover = LongestRun(c.mine | (uint64_t{1} << bit), c.lineLength);
  const int count = c.runWaiting >= c.lineLength || runMover >= c.lineLength ? 0 : c.count;
  const int score = LeafScore(LineScoreOfRun(c.runWaiting, count, c.lineLength),
                              LineScoreOfRun(runMover, count, c.lineLength));
  st.plyScore[p + 1] = static_cast<int16_t>(score);
  ++st.evalCount;
  Hooks::EvaluatedUnseen();
  return score;
}

template <class Hooks>
void SearchNode() {
  SearchState& st = ctx.search;
  if (st.abortSearch) return;
  const int p = st.searchPly + 1;
  st.traceNow = ctx.traceMode;
  st.searchPly = static_cast<int16_t>(p);

  // The node's position is its parent ply's. It is copied into the node's own ply only where
  // something uses the copy: an interior node makes its moves on it, the trace shows it.
  PlyStore& plies = ctx.plies;
  const PlyPosition& position = plies.ply[p - 1];
  const int side = plies.plySide[p];
  const int other = Opponent(side);

  // The moves are every empty square, none once either side has a complete line. Only the
  // other side has moved since the node above, so the side to move's run is known from there.
  const int lineLength = ctx.lineLength;
  const int runSide = p == 1 ? LongestRun(position.pieces[side], lineLength) : st.runs[p - 1][side];
  const int runOther = LongestRun(position.pieces[other], lineLength);
  st.runs[p][side] = static_cast<int8_t>(runSide);
  st.runs[p][other] = static_cast<int8_t>(runOther);
  int count = ctx.boardRows * ctx.boardCols - position.count[1] - position.count[2];
  if (runSide >= lineLength || runOther >= lineLength) count = 0;

  if (st.iterDepth < p || count == 0) {
    // A leaf: the other side has the same placements, then the evaluation.
    if (st.traceNow > 0) {
      plies.ply[p] = position;
      ShowPlyBoard(p);
    }
    st.plyScore[p] = static_cast<int16_t>(LeafScore(LineScoreOfRun(runSide, count, lineLength),
                                                    LineScoreOfRun(runOther, count, lineLength)));
    ++st.evalCount;
    Hooks::Evaluated();
  } else {
    plies.ply[p] = position;
    if (st.traceNow > 0) ShowPlyBoard(p);
    // The list is written as its moves are reached, in scan order (increasing bit numbers).
    MoveList& list = plies.moveLists[p];
    list.count = static_cast<int16_t>(count);
    uint64_t empty = kBoardMasks[ctx.boardRows] & ~(position.pieces[1] | position.pieces[2]);
    // The children of the last ply of the iteration are leaves. The trace can be switched on
    // only where events are dispatched, in the key poll, so the test is redone after it.
    const bool leafChildren = st.iterDepth == p;
    LeafChildren children{};
    if (leafChildren) children = CaptureLeafChildren(position, side, runOther);
    bool quiet = st.traceNow == 0 && ctx.traceMode == 0;

    st.betaBound[p] = static_cast<int16_t>(-st.alphaBound[p - 1]);
    st.alphaBound[p] = static_cast<int16_t>(-st.betaBound[p - 1]);
    st.bestScore[p] = -kWinScore;
    st.moveIndex[p] = 0;
    for (;;) {
      const int index = ++st.moveIndex[p];
      if (index > count) break;
      if (--st.pollCountdown < 0) {
        st.pollCountdown = 3;
        Hooks::Poll();
        quiet = st.traceNow == 0 && ctx.traceMode == 0;
      }
      if (st.abortSearch) goto leave;
      const int bit = std::countr_zero(empty);
      empty &= empty - 1;
      list.m[index] =
          Move{1, static_cast<int16_t>(BitRow(bit)), static_cast<int16_t>(BitCol(bit)), 0};
      if (leafChildren && quiet) {
        st.plyScore[p] = static_cast<int16_t>(-LeafAfterMove<Hooks>(children, p, bit));
      } else {
        TryMove(p, index);
        if (st.traceNow > 0) ShowTraceWindow(p);
        SearchNode<Hooks>();
        st.plyScore[p] = static_cast<int16_t>(-st.plyScore[p + 1]);
        UndoTryMove(p);
        if (st.abortSearch) goto leave;
        quiet = st.traceNow == 0 && ctx.traceMode == 0;
      }
      if (st.plyScore[p] > st.bestScore[p]) {
        st.bestScore[p] = st.plyScore[p];
        RecordBest<Hooks>(p, index);
      }
      if (st.traceNow > 0) ShowNodeFigures(p);
      if (st.bestScore[p] >= st.betaBound[p]) break;
      if (st.bestScore[p] > st.alphaBound[p]) st.alphaBound[p] = st.bestScore[p];
    }
    st.plyScore[p] = st.bestScore[p];
  }

leave:
  st.searchPly = static_cast<int16_t>(p - 1);
  if (st.traceNow > 0) ShowPlyBoard(p - 1);
}

}  // namespace search_detail

// Runs the iterations 1 to level + 1 on the loaded plies; leaves the move in bestMove and the
// root's score in rootBest.
template <class Hooks>
void RunSearch() {
  SearchState& st = ctx.search;
  st.maxDepth = static_cast<int16_t>(ctx.level + 1);
  Hooks::Cleared();
  st.evalCount = 0;
  st.pollCountdown = 0;
  st.iterations = 0;
  Hooks::DiscardKeys();
  for (st.iterDepth = 1; st.iterDepth <= st.maxDepth; ++st.iterDepth) {
    for (int p = 0; p < kPlies - 1; ++p) {
      st.alphaBound[p] = -kWinScore;
      st.betaBound[p] = kWinScore;
    }
    st.searchPly = 0;
    search_detail::SearchNode<Hooks>();
    if (!st.abortSearch) ++st.iterations;
    if (std::abs(static_cast<int>(st.bestScore[1])) == kWinScore) break;
  }
  Hooks::Finished();
}

}  // namespace zanthe
