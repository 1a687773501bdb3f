// Moves on the game board itself: which squares take a piece, and the placement under the
// oldest-piece rule, played over whole random games against the search's own placement on the
// plies (the two must never disagree, or the computer would search another game than the one
// on the board).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "game/game_context.h"
#include "rules/making_moves.h"
#include "rules/plies.h"

namespace zanthe {
namespace {

void NewBoard(int n, int limit) {
  ctx = GameContext{};
  ctx.boardRows = ctx.boardCols = ctx.lineLength = static_cast<int16_t>(n);
  ctx.pieceLimit = static_cast<int16_t>(limit);
}

TEST(BoardMoves, APieceGoesOnEveryEmptySquareOfTheBoardAndNowhereElse) {
  NewBoard(4, 4);
  Board b;
  b.cell[2][3] = -kPieceCode;  // WHITE
  b.cell[4][4] = kPieceCode;   // BLACK
  const struct {
    int row, col;
    bool can;
  } cases[] = {{1, 1, true},  {4, 1, true},  {1, 4, true},  {2, 3, false}, {4, 4, false},
               {0, 1, false}, {1, 0, false}, {5, 1, false}, {1, 5, false}, {0, 0, false}};
  for (const auto& c : cases) EXPECT_EQ(CanPlace(b, c.row, c.col), c.can) << c.row << "," << c.col;
}

TEST(BoardMoves, AtItsLimitASidesOldestPieceComesOffBeforeTheNewOneGoesOn) {
  NewBoard(4, 4);
  Board b;
  for (const auto& [r, c] : {std::pair{1, 1}, {2, 2}, {3, 3}, {4, 1}}) {
    MakeMove(b, kWhite, Placement(r, c));
  }
  MakeMove(b, kBlack, Placement(1, 2));
  EXPECT_EQ(b.cell[0][kWhite], 4);
  MakeMove(b, kWhite, Placement(4, 4));
  EXPECT_EQ(b.cell[1][1], kEmptyCode);
  EXPECT_EQ(b.cell[4][4], -kPieceCode);
  EXPECT_EQ(b.cell[1][2], kPieceCode);  // the opponent's pieces stay
  EXPECT_EQ(b.cell[0][kWhite], 4);
  EXPECT_EQ(b.cell[0][kBlack], 1);
  const PlacementQueue& q = ctx.placementQueue[kWhite];
  EXPECT_EQ(q.count, 4);
  EXPECT_EQ(q.entry[1], (Square{2, 2}));
  EXPECT_EQ(q.entry[4], (Square{4, 4}));
}

// Random games of every size and piece limit: each move made on the board and, from the same
// game, on ply 1 as the search makes it; board and counters agree after every move.
TEST(BoardMoves, TheBoardsPlacementAgreesWithTheSearchsOnRandomGames) {
  std::mt19937 random(19);
  for (int game = 0; game < 200; ++game) {
    const int n = kMinN + static_cast<int>(random() % (kMaxN - kMinN + 1));
    const int lowest = n;
    const int highest = (n * n - 2) / 2;
    const int limit =
        lowest + static_cast<int>(random() % static_cast<unsigned>(highest - lowest + 1));
    NewBoard(n, limit);
    Board board;
    int side = kWhite;
    for (int move = 0; move < 3 * limit; ++move) {
      std::vector<Square> empty;
      for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
          if (CanPlace(board, r, c))
            empty.push_back(Square{static_cast<int16_t>(r), static_cast<int16_t>(c)});
      ASSERT_GE(empty.size(), 2u);
      const Square to = empty[random() % empty.size()];
      LoadGameIntoPlies(board, side);
      PlacePiece(1, side, to.row, to.col);
      Board searched;
      PlyToBoard(1, searched);
      MakeMove(board, side, Placement(to.row, to.col));
      ASSERT_EQ(board, searched) << "game " << game << " move " << move;
      side = Opponent(side);
    }
  }
}

}  // namespace
}  // namespace zanthe
