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
  const bool free =
      OnBoard(m.row, m.col) && ((pos.pieces[1] | pos.pieces[2]) & (uint64_t{1} << bit)) == 0;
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

template <class Hooks>
void SearchNode() {
  SearchState& st = ctx.search;
  if (st.abortSearch) return;
  const int p = st.searchPly + 1;
  st.traceNow = ctx.traceMode;
  st.searchPly = static_cast<int16_t>(p);

  PlyStore& plies = ctx.plies;
  PlyPosition& pos = plies.ply[p];
  pos = plies.ply[p - 1];
  if (st.traceNow > 0) ShowPlyBoard(p);

  // The moves: every empty square, none once either side has a complete line.
  const int side = plies.plySide[p];
  const int other = Opponent(side);
  const int lineLength = ctx.lineLength;
  const int runSide = LongestRun(pos.pieces[side]);
  const int runOther = LongestRun(pos.pieces[other]);
  uint64_t empty = kBoardMasks[ctx.boardRows] & ~(pos.pieces[1] | pos.pieces[2]);
  if (runSide >= lineLength || runOther >= lineLength) empty = 0;
  const int count = std::popcount(empty);
  ctx.mobility[side] = static_cast<int16_t>(count);

  if (st.iterDepth < p || count == 0) {
    // A leaf: the other side has the same placements, then the evaluation.
    ctx.mobility[other] = static_cast<int16_t>(count);
    st.plyScore[p] = static_cast<int16_t>(LeafScore(LineScoreOfRun(runSide, count, lineLength),
                                                    LineScoreOfRun(runOther, count, lineLength)));
    ++st.evalCount;
    Hooks::Evaluated();
  } else {
    MoveList& list = plies.moveLists[p];
    list.m[0].kind = static_cast<int16_t>(count);
    for (int i = 1; i <= count; ++i) {
      const int bit = std::countr_zero(empty);
      empty &= empty - 1;
      list.m[i] = Move{1, static_cast<int16_t>(BitRow(bit)), static_cast<int16_t>(BitCol(bit)), 0};
    }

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
      TryMove(p, index);
      if (st.traceNow > 0) ShowTraceWindow(p);
      SearchNode<Hooks>();
      st.plyScore[p] = static_cast<int16_t>(-st.plyScore[p + 1]);
      UndoTryMove(p);
      if (st.abortSearch) goto leave;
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
