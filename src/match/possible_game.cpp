// The move loop counts the move (and, before the first side's move, the round) at the top of
// every turn, and a game is stored there, or later in the turn before its move is made (a
// half-made move is undone first). So a stored game always stands between two moves: turn t
// is to be played, t - 1 moves have been made, the first side has made t / 2 of them and the
// other (t - 1) / 2. A quit at the top of the turn comes before the turn looks for a line, so
// a game can be stored right after its winning move; then nothing else has happened in the
// turn.
#include "match/possible_game.h"

#include "rules/lines.h"

namespace zanthe {

namespace {

// The turn to be played. Once both counters have stopped at 32767 only its least value is
// known.
struct Turn {
  int number = 1;
  bool exact = true;
};

// The turn the counters and the side to move describe; false when they disagree.
bool TurnOf(const TurnState& g, int first, Turn& out) {
  const int second = Opponent(first);
  if (g.moveNumber < kCounterMax) {
    const int t = g.moveNumber;
    if (g.sideToMove != (t % 2 == 1 ? first : second) || g.roundNumber != (t + 1) / 2) return false;
    out = Turn{t, true};
    return true;
  }
  // The move number has stopped; the round still counts the first side's turns.
  if (g.roundNumber < kCounterMax) {
    const int t = 2 * g.roundNumber - (g.sideToMove == first ? 1 : 0);
    if (t < kCounterMax) return false;
    out = Turn{t, true};
    return true;
  }
  out = Turn{2 * kCounterMax - 1, false};  // round 32767 began at this turn
  return true;
}

// Moves the side has made before turn t.
int MovesBefore(int t, int side, int first) {
  return side == first ? t / 2 : (t - 1) / 2;
}

// Pieces on the board after that many moves: one per move up to the limit, which the
// oldest-piece rule keeps.
int PiecesAfter(int moves, int limit) {
  return moves < limit ? moves : limit;
}

bool CountsAgree(const Board& b, int t, int first, int limit) {
  for (int s = kWhite; s <= kBlack; ++s)
    if (b.cell[0][s] != PiecesAfter(MovesBefore(t, s, first), limit)) return false;
  return true;
}

bool SameBoard(const Board& a, const Board& b) {
  for (int r = 0; r < kGridSize; ++r)
    for (int c = 0; c < kGridSize; ++c)
      if (a.cell[r][c] != b.cell[r][c]) return false;
  return true;
}

// Each move records the position in the next slot of the ring of ten, from slot 1 on.
bool HistoryAgrees(const TurnState& g, const Turn& turn) {
  const int made = turn.number - 1;
  if (turn.exact) {
    const int slot = made == 0 ? 0 : (made - 1) % kHistorySlots + 1;
    if (g.historySlot != slot) return false;
    for (int j = made + 1; j <= kHistorySlots; ++j)
      if (!SameBoard(g.positionHistory[j], Board{})) return false;
  } else if (g.historySlot < 1) {
    return false;
  }
  return made == 0 || SameBoard(g.positionHistory[g.historySlot], g.gameBoard);
}

// When the countdown of a refused draw began: the refusal answered the offer of the side to
// move in that turn, ten rounds before the deadline (which stops at 32767).
struct Refusal {
  int turn = 0;  // its least value when the deadline has stopped
  bool exact = true;
};

Refusal RefusalOf(const TurnState& g, int first) {
  const bool deadlineStopped = g.drawRound >= kCounterMax;
  const int round =
      deadlineStopped ? kCounterMax - kDrawCountdownRounds : g.drawRound - kDrawCountdownRounds;
  const int offerer = Opponent(g.drawSide);
  return Refusal{2 * round - (offerer == first ? 1 : 0), !deadlineStopped};
}

bool CountdownAgrees(const TurnState& g, const Turn& turn, int first, int limit,
                     bool storedAfterWin) {
  if (!g.drawPending) return g.drawSide == kNoSide && g.drawRound == 0;
  if (g.drawRound - kDrawCountdownRounds < 1) return false;
  const Refusal refusal = RefusalOf(g, first);
  // Refused in a turn already reached, and not in the turn after a winning move, which stores
  // the game before anything else can happen.
  if (turn.exact && (refusal.turn > turn.number || (storedAfterWin && refusal.turn == turn.number)))
    return false;
  // The pieces each side had at that turn.
  for (int s = kWhite; s <= kBlack; ++s) {
    const int pieces =
        refusal.exact ? PiecesAfter(MovesBefore(refusal.turn, s, first), limit) : limit;
    if (g.piecesAtRefusal[s] != pieces) return false;
  }
  // A move of the refusing side in the deadline round or later ends the game as a draw: its
  // last move was in an earlier round. The first side has moved in the current round once
  // the other side is to move.
  const int refuser = g.drawSide;
  const int lastRound =
      refuser == first && g.sideToMove != first ? g.roundNumber : g.roundNumber - 1;
  return lastRound < g.drawRound;
}

}  // namespace

bool PossibleGame(const TurnState& state, const GameSetUp& setUp) {
  // WHITE always moves first.
  const int first = kWhite;
  if (setUp.firstSide != first) return false;
  Turn turn;
  if (!TurnOf(state, first, turn)) return false;
  const int n = setUp.boardRows;
  const int limit = setUp.pieceLimit;
  if (!CountsAgree(state.gameBoard, turn.number, first, limit)) return false;
  if (!HistoryAgrees(state, turn)) return false;
  // The turn start finds a line and ends the game; the only line a stored game can hold is the
  // one the last move made.
  const int mover = Opponent(state.sideToMove);
  if (HoldsLine(state.gameBoard, state.sideToMove, n, setUp.lineLength)) return false;
  const bool storedAfterWin = HoldsLine(state.gameBoard, mover, n, setUp.lineLength);
  return CountdownAgrees(state, turn, first, limit, storedAfterWin);
}

}  // namespace zanthe
