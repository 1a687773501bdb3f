// The search: iterative deepening over fail-soft negamax alpha-beta, moves in scan order.
//
// What the search does besides searching — the key poll, the counter, the best-move display —
// comes from a hook set, a struct of static functions, so the game, the engine tool, the tests
// and the benchmarks run the same search with their own surroundings and no indirect calls:
//   Hooks::DiscardKeys()  before the first iteration
//   Hooks::Cleared()      the best-move display is cleared
//   Hooks::Poll()         the key poll, before the first move tried and every fourth after it
//   Hooks::Evaluated()    after each leaf evaluation (evalCount already counted)
//   Hooks::Committed()    a root move was committed to bestMove
// The trace of the search is drawn directly, only while traceNow is above 0.
#pragma once

#include <bit>
#include <cstdlib>

#include "computer/computer_player.h"
#include "computer/leaf_score.h"
#include "match/game_context.h"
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
  PlaceOnPly(pos, ctx.plies.plySide[ply], bit, ctx.stoneLimit);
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

// The child of the node at ply p after the move to `bit`, when that child is a leaf and nothing
// is traced: the same mobility, score and count as TryMove, the child node and UndoTryMove give,
// worked out from the masks alone. runWaiting is the child's side to move's run, unchanged by
// the move. Returns the child's score.
template <class Hooks>
inline int LeafAfterMove(int p, int bit, int runWaiting) {
  SearchState& st = ctx.search;
  const PlyPosition& position = ctx.plies.ply[p];
  const int mover = ctx.plies.plySide[p];
  const int waiting = Opponent(mover);
  const PieceRing& ring = position.ring[mover];
  const int limit = ctx.stoneLimit;
  uint64_t mine = position.pieces[mover];
  int pieces = position.count[1] + position.count[2] + 1;
  if (position.count[mover] >= limit && ring.length >= limit && ring.square[ring.head] != 0) {
    mine &= ~(uint64_t{1} << ring.square[ring.head]);
    --pieces;
  }
  mine |= uint64_t{1} << bit;

  const int lineLength = ctx.lineLength;
  const int runMover = LongestRun(mine, lineLength);
  int count = ctx.boardRows * ctx.boardCols - pieces;
  if (runWaiting >= lineLength || runMover >= lineLength) count = 0;
  ctx.mobility[waiting] = static_cast<int16_t>(count);
  ctx.mobility[mover] = static_cast<int16_t>(count);
  const int score = LeafScore(LineScoreOfRun(runWaiting, count, lineLength),
                              LineScoreOfRun(runMover, count, lineLength));
  st.plyScore[p + 1] = static_cast<int16_t>(score);
  ++st.evalCount;
  Hooks::Evaluated();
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
  ctx.mobility[side] = static_cast<int16_t>(count);

  if (st.iterDepth < p || count == 0) {
    // A leaf: the other side has the same placements, then the evaluation.
    if (st.traceNow > 0) {
      plies.ply[p] = position;
      ShowPlyBoard(p);
    }
    ctx.mobility[other] = static_cast<int16_t>(count);
    st.plyScore[p] = static_cast<int16_t>(LeafScore(LineScoreOfRun(runSide, count, lineLength),
                                                    LineScoreOfRun(runOther, count, lineLength)));
    ++st.evalCount;
    Hooks::Evaluated();
  } else {
    plies.ply[p] = position;
    if (st.traceNow > 0) ShowPlyBoard(p);
    // The list is written as its moves are reached, in scan order (increasing bit numbers).
    MoveList& list = plies.moveLists[p];
    list.m[0].kind = static_cast<int16_t>(count);
    uint64_t empty = kBoardMasks[ctx.boardRows] & ~(position.pieces[1] | position.pieces[2]);
    // The children of the last ply of the iteration are leaves.
    const bool leafChildren = st.iterDepth == p;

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
      }
      if (st.abortSearch) goto leave;
      const int bit = std::countr_zero(empty);
      empty &= empty - 1;
      list.m[index] =
          Move{1, static_cast<int16_t>(BitRow(bit)), static_cast<int16_t>(BitCol(bit)), 0};
      if (leafChildren && st.traceNow == 0 && ctx.traceMode == 0) {
        st.plyScore[p] = static_cast<int16_t>(-LeafAfterMove<Hooks>(p, bit, runOther));
      } else {
        TryMove(p, index);
        if (st.traceNow > 0) ShowTraceWindow(p);
        SearchNode<Hooks>();
        st.plyScore[p] = static_cast<int16_t>(-st.plyScore[p + 1]);
        UndoTryMove(p);
        if (st.abortSearch) goto leave;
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
    for (int p = 0; p <= 10; ++p) {
      st.alphaBound[p] = -kWinScore;
      st.betaBound[p] = kWinScore;
    }
    st.searchPly = 0;
    search_detail::SearchNode<Hooks>();
    if (!st.abortSearch) ++st.iterations;
    if (std::abs(static_cast<int>(st.bestScore[1])) == kWinScore) break;
  }
}

}  // namespace zanthe
