// A direct, deliberately simple transcription of the game's rules on search plies and of the
// computer player's search: 7 x 7 boards of 16-bit cells, placement queues that shift all their
// slots, line scores by walking rows, columns and diagonals. It shares no code with the game and
// serves as the yardstick the fast engine is compared with.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zanthe::reference {

struct Square {
  int row = 0;
  int col = 0;
  bool operator==(const Square&) const = default;
};

// A key poll of the search: how many leaves had been evaluated, and where the search stood.
struct PollPoint {
  uint64_t evals = 0;
  int ply = 0;
  int moveIndex = 0;
  bool operator==(const PollPoint&) const = default;
};

// A move committed as the one to play.
struct CommitPoint {
  int iterDepth = 0;
  int row = 0;
  int col = 0;
  int score = 0;
  uint64_t evals = 0;
  // The move last recorded as best at each ply from 2 to iterDepth (0,0 for a ply where none was
  // yet): the best-move display's lower lines, and the one below them, which the display shows
  // in the next iteration if the node above it records no best there before a commit.
  std::vector<Square> lines;
  bool operator==(const CommitPoint&) const = default;
};

struct Decision {
  int kind = 0;  // 1: a move was chosen
  int row = 0;
  int col = 0;
  int score = 0;
  int rootBest = 0;
  uint64_t evals = 0;
  int iterations = 0;
  int abortReason = 0;  // 0: not stopped; 1: stopped, no move; 5: stopped, move accepted
  std::vector<PollPoint> polls;
  std::vector<CommitPoint> commits;
  // The search trace's steps while it was on, one line each: the boards shown (W, B and . for
  // each square, row by row), the try lines, the windows, the dimmed lines and the figures.
  std::vector<std::string> trace;
};

// A game replayed from the empty board: WHITE first, then alternating.
struct Game {
  int n = 3;
  int limit = 3;
  int16_t board[7][7] = {};
  int16_t queue[3][18][2] = {};  // per side: [0][0] the count, entries 1.. oldest first
  int sideToMove = 1;
};

// Starts an empty game.
Game NewGame(int n, int limit);
// Plays a placement for the side to move and passes the turn.
void Play(Game& game, int row, int col);
// The side's line score on the game board with the given mobility term.
int GameLineScore(const Game& game, int side, int mobility);
// Whether a side holds a complete line on the game board.
bool HasLine(const Game& game, int side);
// The computer's decision for the side to move: the search, then the first empty square when
// nothing was committed. `abortAtPoll` > 0 stops the search at that poll as an Esc would
// (accepting the committed move when `accept` is set).
// The trace (mode 1) is switched on at poll number `traceOnAtPoll` and off at `traceOffAtPoll`
// (0: never), as its function key would be, before the stop.
Decision Decide(const Game& game, int level, int abortAtPoll = 0, bool accept = false,
                int traceOnAtPoll = 0, int traceOffAtPoll = 0);

}  // namespace zanthe::reference
