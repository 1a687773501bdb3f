// The reference engine: each procedure written out the plain way, step by step.
#include "reference_engine.h"

#include <cstdlib>
#include <string>

namespace zanthe::reference {

namespace {

constexpr int kWin = 32767;
// Indexed by the longest run. The search's mobility is at most 36, less than the smallest step
// here, 50 from a single piece to two in a row, so there a longer run outweighs any mobility.
constexpr int kLineScores[7] = {0, 100, 150, 300, 900, 3600, 14400};

// Everything the recursion shares, mostly indexed by ply: ply 0 is the game, ply 1 the root. Level
// 9 searches to depth 10, whose leaves stand at ply 11, the last of the 12 boards; bounds are
// needed only up to ply 10.
struct Search {
  int n = 3;
  int limit = 3;
  int level = 1;
  int sideToMove = 1;
  // Squares are 1-based, negative for side 1 and positive for side 2. Row 0 holds the two sides'
  // piece counts in columns 1 and 2.
  int16_t boards[12][7][7] = {};
  int16_t queues[12][3][18][2] = {};  // slot 1 the newest piece
  int plySide[12] = {};
  int16_t moves[12][37][3] = {};  // [0][0] the count; entries: kind, row, col
  int mobility[3] = {};

  int maxDepth = 0;
  int iterDepth = 0;
  int searchPly = 0;
  int alphaBound[11] = {};
  int betaBound[11] = {};
  int bestScore[11] = {};
  int plyScore[12] = {};
  int moveIndex[11] = {};
  int principal[11][2] = {};  // row and column of the move last recorded as best at each ply
  uint64_t evalCount = 0;
  int pollCountdown = 0;
  bool abortSearch = false;
  int abortReason = 0;
  int bestKind = 0, bestRow = 0, bestCol = 0, bestMoveScore = 0;

  int traceMode = 0;
  int traceNow = 0;  // traceMode as the latest node entry read it

  int abortAtPoll = 0;
  bool accept = false;
  int traceOnAtPoll = 0;
  int traceOffAtPoll = 0;
  Decision* out = nullptr;
};

bool Owned(int side, int code) {
  return (side == 1 && code < 0) || (side == 2 && code > 0);
}

int LineScoreOn(const int16_t b[7][7], int n, int side, int mobility) {
  const int lineLength = n;
  int m = 0;
  for (int r = 1; r <= n; ++r) {
    int run = 0;
    for (int c = 1; c <= n; ++c) {
      if (Owned(side, b[r][c])) {
        ++run;
        if (run > m) m = run;
        if (run == lineLength) return kWin;
      } else {
        run = 0;
      }
    }
  }
  for (int c = 1; c <= n; ++c) {
    int run = 0;
    for (int r = 1; r <= n; ++r) {
      if (Owned(side, b[r][c])) {
        ++run;
        if (run > m) m = run;
        if (run == lineLength) return kWin;
      } else {
        run = 0;
      }
    }
  }
  for (int r0 = 1; r0 <= n; ++r0) {
    for (int c0 = 1; c0 <= n; ++c0) {
      int k = 1;
      for (; k <= lineLength; ++k) {
        const int r = r0 + k - 1, c = c0 + k - 1;
        if (r > n || c > n || !Owned(side, b[r][c])) break;
        if (k > m) m = k;
      }
      // k passes lineLength only if the loop ended without a break, so all n squares belong to the
      // side: on 3 x 3 from (1, 1), k ends at 4.
      if (k > lineLength) return kWin;
      k = 1;
      for (; k <= lineLength; ++k) {
        const int r = r0 + k - 1, c = c0 - k + 1;
        if (r > n || c < 1 || !Owned(side, b[r][c])) break;
        if (k > m) m = k;
      }
      if (k > lineLength) return kWin;
    }
  }
  return mobility + kLineScores[m];
}

int LineScore(Search& s, int ply, int side) {
  return LineScoreOn(s.boards[ply], s.n, side, s.mobility[side]);
}

bool CanPlace(Search& s, int ply, int row, int col) {
  return row >= 1 && row <= s.n && col >= 1 && col <= s.n && s.boards[ply][row][col] == 0;
}

void GenerateMoves(Search& s, int side, int ply) {
  s.moves[ply][0][0] = 0;
  // Only the comparison with kWin matters here, so the mobility that LineScore adds may still be
  // that of another node: without a line the sum stays far below 32767.
  if (LineScore(s, ply, side) == kWin) return;
  if (LineScore(s, ply, 3 - side) == kWin) return;
  for (int row = 1; row <= s.n; ++row) {
    for (int col = 1; col <= s.n; ++col) {
      if (CanPlace(s, ply, row, col)) {
        int count = s.moves[ply][0][0] + 1;
        if (count > 36) count = 36;
        s.moves[ply][0][0] = static_cast<int16_t>(count);
        s.moves[ply][count][0] = 1;
        s.moves[ply][count][1] = static_cast<int16_t>(row);
        s.moves[ply][count][2] = static_cast<int16_t>(col);
      }
    }
  }
}

void PlacePiece(Search& s, int ply, int side, int row, int col) {
  int16_t(*b)[7] = s.boards[ply];
  int16_t(*q)[2] = s.queues[ply][side];
  // The removal comes first, while the last slot still holds the oldest piece; the shift below
  // overwrites it. An empty slot, (0, 0), removes nothing.
  if (b[0][side] >= s.limit) {
    const int r = q[s.limit][0], c = q[s.limit][1];
    if (r >= 1 && r <= s.n && c >= 1 && c <= s.n) {
      b[r][c] = 0;
      --b[0][side];
    }
  }
  b[row][col] = static_cast<int16_t>(side == 1 ? -1 : 1);
  ++b[0][side];
  for (int i = s.limit; i >= 2; --i) {
    q[i][0] = q[i - 1][0];
    q[i][1] = q[i - 1][1];
  }
  q[1][0] = static_cast<int16_t>(row);
  q[1][1] = static_cast<int16_t>(col);
}

void CopyPly(Search& s, int ply) {
  for (int r = 0; r <= s.n; ++r)
    for (int c = 0; c <= s.n; ++c) s.boards[ply][r][c] = s.boards[ply - 1][r][c];
  for (int side = 0; side <= 2; ++side)
    for (int i = 1; i <= s.limit; ++i)
      for (int k = 0; k < 2; ++k) s.queues[ply][side][i][k] = s.queues[ply - 1][side][i][k];
}

// Undoes a try by copying ply - 1 again, which the deeper search has not changed. A piece removed
// by the oldest-piece rule comes back with its place in the queue, with nothing recorded for it.
void TakeBack(Search& s, int ply) {
  s.boards[ply][0][1] = s.boards[ply - 1][0][1];
  s.boards[ply][0][2] = s.boards[ply - 1][0][2];
  for (int r = 1; r <= s.n; ++r)
    for (int c = 1; c <= s.n; ++c) s.boards[ply][r][c] = s.boards[ply - 1][r][c];
  for (int side = 1; side <= 2; ++side)
    for (int i = 1; i <= s.limit; ++i)
      for (int k = 0; k < 2; ++k) s.queues[ply][side][i][k] = s.queues[ply - 1][side][i][k];
}

void CountPieces(Search& s, int ply) {
  s.boards[ply][0][1] = 0;
  s.boards[ply][0][2] = 0;
  for (int r = 1; r <= s.n; ++r) {
    for (int c = 1; c <= s.n; ++c) {
      if (s.boards[ply][r][c] < 0) ++s.boards[ply][0][1];
      if (s.boards[ply][r][c] > 0) ++s.boards[ply][0][2];
    }
  }
}

void LoadGameIntoPlies(Search& s, const Game& g) {
  for (int r = 0; r <= s.n; ++r)
    for (int c = 0; c <= s.n; ++c) s.boards[0][r][c] = g.board[r][c];
  s.plySide[0] = s.sideToMove;
  int t = s.sideToMove;
  for (int p = 1; p <= 11; ++p) {
    s.plySide[p] = t;
    t = 3 - t;
  }
  CountPieces(s, 0);
  for (int side = 1; side <= 2; ++side) {
    // The game's queue has its oldest piece at 1, the search's its newest, so it is read
    // backwards: with three pieces and limit 4, slots 1 to 4 receive entries 3, 2, 1 and (0, 0).
    int n = g.queue[side][0][0];
    for (int i = 1; i <= s.limit; ++i) {
      if (n > 0) {
        s.queues[0][side][i][0] = g.queue[side][n][0];
        s.queues[0][side][i][1] = g.queue[side][n][1];
      } else {
        s.queues[0][side][i][0] = 0;
        s.queues[0][side][i][1] = 0;
      }
      --n;
    }
  }
  CopyPly(s, 1);
}

int EvaluateLeaf(Search& s, int ply) {
  const int side = s.plySide[ply];
  const int a = LineScore(s, ply, side);
  // The line of the side to move is looked at first, so it decides even when both have one.
  // Without a line mobility cancels, being the empty squares for both: 6 + 150 against 6 + 100
  // gives 50.
  if (std::abs(a) == kWin) return a;
  const int b = LineScore(s, ply, 3 - side);
  if (std::abs(b) == kWin) return -b;
  return a - b;
}

// The trace's steps, as text.
void ShowPlyBoard(Search& s, int ply) {
  std::string line = "board " + std::to_string(ply) + " ";
  for (int r = 1; r <= s.n; ++r)
    for (int c = 1; c <= s.n; ++c)
      line += Owned(1, s.boards[ply][r][c]) ? 'W' : Owned(2, s.boards[ply][r][c]) ? 'B' : '.';
  s.out->trace.push_back(line);
}

void ShowTryLine(Search& s, int ply, int index, int row, int col, bool free) {
  s.out->trace.push_back("try " + std::to_string(ply) + " " + std::to_string(index) + "/" +
                         std::to_string(s.moves[ply][0][0]) + " " + std::to_string(row) + "," +
                         std::to_string(col) + (free ? " T" : " F"));
}

void ShowTraceWindow(Search& s, int ply) {
  s.out->trace.push_back("window " + std::to_string(ply) + " " + std::to_string(s.alphaBound[ply]) +
                         " " + std::to_string(s.betaBound[ply]));
}

void ShowNodeFigures(Search& s, int ply) {
  s.out->trace.push_back("figures " + std::to_string(ply) + " L" + std::to_string(s.searchPly) +
                         " Q" + std::to_string(s.plyScore[ply]) + " " +
                         std::to_string(s.alphaBound[ply]) + " " +
                         std::to_string(s.betaBound[ply]) + " " + std::to_string(s.bestScore[ply]));
}

void PollSearchKeys(Search& s) {
  s.out->polls.push_back({s.evalCount, s.searchPly, s.moveIndex[s.searchPly]});
  const int made = static_cast<int>(s.out->polls.size());
  if (made == s.traceOnAtPoll) s.traceMode = 1;
  if (made == s.traceOffAtPoll) s.traceMode = 0;
  if (s.abortAtPoll > 0 && static_cast<int>(s.out->polls.size()) == s.abortAtPoll) {
    s.abortReason = 1;
    // Reason 5 lets Decide return the last committed move; with reason 1 it returns none.
    if (s.bestKind > 0 && s.accept) s.abortReason = 5;
    s.abortSearch = true;
  }
}

void RecordBest(Search& s, int ply, int index) {
  s.principal[ply][0] = s.moves[ply][index][1];
  s.principal[ply][1] = s.moves[ply][index][2];
  // Improvements of the first iteration are committed only when they win. From the second on each
  // one is, so an accepted abort has a move to return.
  if (ply == 1 && (s.iterDepth > 1 || std::abs(s.bestScore[1]) == kWin)) {
    s.bestKind = s.moves[ply][index][0];
    s.bestRow = s.moves[ply][index][1];
    s.bestCol = s.moves[ply][index][2];
    s.bestMoveScore = s.bestScore[1];
    CommitPoint c{s.iterDepth, s.bestRow, s.bestCol, s.bestMoveScore, s.evalCount, {}};
    for (int i = 2; i <= s.iterDepth; ++i)
      c.lines.push_back({s.principal[i][0], s.principal[i][1]});
    s.out->commits.push_back(c);
  }
}

// Negamax with alpha-beta: takes the position the parent left on its ply and leaves the score in
// plyScore[p], seen from that ply's side to move, with searchPly set back. Once the search is
// aborted it returns without touching anything.
void SearchNode(Search& s) {
  if (s.abortSearch) return;
  const int p = s.searchPly + 1;
  // Shared by all nodes: a switch made at a poll shows from the next node entry on, and the parent
  // goes on with that value after the child returns.
  s.traceNow = s.traceMode;
  s.searchPly = p;
  CopyPly(s, p);
  if (s.traceNow > 0) ShowPlyBoard(s, p);
  GenerateMoves(s, s.plySide[p], p);
  const int count = s.moves[p][0][0];
  s.mobility[s.plySide[p]] = count;
  // Depth 1 expands ply 1 and evaluates at ply 2. The count is 0 once a line is complete or the
  // board is full, which ends the branch early.
  if (s.iterDepth < p || count == 0) {
    // Overwrites this ply's list to count the other side's moves. No move is tried at a leaf, so
    // the first list is no longer needed.
    GenerateMoves(s, 3 - s.plySide[p], p);
    s.mobility[3 - s.plySide[p]] = s.moves[p][0][0];
    s.plyScore[p] = EvaluateLeaf(s, p);
    ++s.evalCount;
  } else {
    // The parent's window, negated and swapped: a parent with alpha 50 and beta 32767 gives alpha
    // -32767 and beta -50 here, and a score of -50 or more cannot improve on the parent's 50.
    s.betaBound[p] = -s.alphaBound[p - 1];
    s.alphaBound[p] = -s.betaBound[p - 1];
    s.bestScore[p] = -kWin;
    s.moveIndex[p] = 0;
    bool abandoned = false;
    for (;;) {
      ++s.moveIndex[p];
      if (s.moveIndex[p] > s.moves[p][0][0]) break;
      --s.pollCountdown;
      if (s.pollCountdown < 0) {
        // The countdown runs on across nodes: started at 0, it polls at tries 1, 5, 9 and so on.
        s.pollCountdown = 3;
        PollSearchKeys(s);
      }
      if (s.abortSearch) {
        abandoned = true;
        break;
      }
      const int row = s.moves[p][s.moveIndex[p]][1];
      const int col = s.moves[p][s.moveIndex[p]][2];
      const bool free = CanPlace(s, p, row, col);
      if (s.traceNow > 0) ShowTryLine(s, p, s.moveIndex[p], row, col, free);
      if (free) {
        PlacePiece(s, p, s.plySide[p], row, col);
        if (s.traceNow > 0) ShowPlyBoard(s, p);
      } else if (s.traceNow > 0) {
        s.out->trace.push_back("problem " + std::to_string(p) + " " + std::to_string(row) + "," +
                               std::to_string(col));
        ShowPlyBoard(s, p);
      }
      if (s.traceNow > 0) ShowTraceWindow(s, p);
      SearchNode(s);
      s.plyScore[p] = -s.plyScore[p + 1];
      if (s.traceNow > 0) s.out->trace.push_back("undo " + std::to_string(p));
      TakeBack(s, p);
      if (s.traceNow > 0) ShowPlyBoard(s, p);
      // After an abort below, plyScore[p + 1] may be left from an earlier node, so the score is
      // dropped before it can reach RecordBest.
      if (s.abortSearch) {
        abandoned = true;
        break;
      }
      // Strictly greater: among equal scores the first in scan order stays, and a move scoring
      // -kWin is never recorded.
      if (s.plyScore[p] > s.bestScore[p]) {
        s.bestScore[p] = s.plyScore[p];
        RecordBest(s, p, s.moveIndex[p]);
      }
      if (s.traceNow > 0) ShowNodeFigures(s, p);
      if (s.bestScore[p] >= s.betaBound[p]) break;
      if (s.bestScore[p] > s.alphaBound[p]) s.alphaBound[p] = s.bestScore[p];
    }
    if (!abandoned) s.plyScore[p] = s.bestScore[p];
  }
  s.searchPly = p - 1;
  if (s.traceNow > 0) ShowPlyBoard(s, p - 1);
}

void SearchBestMove(Search& s) {
  s.maxDepth = s.level + 1;
  s.evalCount = 0;
  s.pollCountdown = 0;
  for (s.iterDepth = 1; s.iterDepth <= s.maxDepth; ++s.iterDepth) {
    // Ply 1 takes its window from index 0, so that one must be fully open at the start of each
    // iteration.
    for (int p = 0; p <= 10; ++p) {
      s.alphaBound[p] = -kWin;
      s.betaBound[p] = kWin;
    }
    s.searchPly = 0;
    SearchNode(s);
    if (!s.abortSearch) ++s.out->iterations;
    // A decided score, won or lost, ends the deepening. After an abort any remaining iterations
    // return at once from SearchNode.
    if (std::abs(s.bestScore[1]) == kWin) break;
  }
}

}  // namespace

Game NewGame(int n, int limit) {
  Game g;
  g.n = n;
  g.limit = limit;
  return g;
}

void Play(Game& g, int row, int col) {
  // The placement through a one-ply search copy, as the game does it, then the queue.
  static Search s;
  s = Search{};
  s.n = g.n;
  s.limit = g.limit;
  s.sideToMove = g.sideToMove;
  LoadGameIntoPlies(s, g);
  PlacePiece(s, 1, g.sideToMove, row, col);
  for (int r = 0; r <= g.n; ++r)
    for (int c = 0; c <= g.n; ++c) g.board[r][c] = s.boards[1][r][c];
  int16_t(*q)[2] = g.queue[g.sideToMove];
  int n = q[0][0] + 1;
  // A full queue loses its oldest entry: with limit 3, the entries a, b, c and a new d become b,
  // c, d.
  if (n > g.limit) {
    for (int j = 2; j <= g.limit; ++j) {
      q[j - 1][0] = q[j][0];
      q[j - 1][1] = q[j][1];
    }
    n = g.limit;
  }
  q[0][0] = static_cast<int16_t>(n);
  q[n][0] = static_cast<int16_t>(row);
  q[n][1] = static_cast<int16_t>(col);
  g.sideToMove = 3 - g.sideToMove;
}

int GameLineScore(const Game& g, int side, int mobility) {
  return LineScoreOn(g.board, g.n, side, mobility);
}

bool HasLine(const Game& g, int side) {
  return GameLineScore(g, side, 0) == kWin;
}

Decision Decide(const Game& g, int level, int abortAtPoll, bool accept, int traceOnAtPoll,
                int traceOffAtPoll) {
  Decision d;
  static Search s;
  s = Search{};
  s.n = g.n;
  s.limit = g.limit;
  s.level = level;
  s.sideToMove = g.sideToMove;
  s.abortAtPoll = abortAtPoll;
  s.accept = accept;
  s.traceOnAtPoll = traceOnAtPoll;
  s.traceOffAtPoll = traceOffAtPoll;
  s.out = &d;
  s.bestKind = 0;
  LoadGameIntoPlies(s, g);
  SearchBestMove(s);
  // The root score of the last iteration that searched. The score returned with the move is that
  // of the last commit, so the two can differ.
  d.rootBest = s.bestScore[1];
  d.evals = s.evalCount;
  d.abortReason = s.abortReason;
  if (s.abortSearch && s.abortReason != 5) return d;
  // Nothing is committed when each root move scores -kWin. The first move in scan order is then
  // returned with score 0, while rootBest stays -32767.
  if (s.bestKind < 1) {
    CopyPly(s, 1);
    GenerateMoves(s, s.plySide[1], 1);
    if (s.moves[1][0][0] >= 1) {
      s.bestKind = s.moves[1][1][0];
      s.bestRow = s.moves[1][1][1];
      s.bestCol = s.moves[1][1][2];
      s.bestMoveScore = 0;
    }
  }
  d.kind = s.bestKind;
  d.row = s.bestRow;
  d.col = s.bestCol;
  d.score = s.bestMoveScore;
  return d;
}

}  // namespace zanthe::reference
