// The rules on the search plies: legal placements, line scores, the oldest-piece rule and the
// copies between plies.
#include <gtest/gtest.h>

#include <vector>

#include "engine_fixture.h"
#include "game/game_context.h"
#include "reference_engine.h"
#include "rules/board.h"
#include "rules/plies.h"

namespace zanthe {
namespace {

// A side's queue on the ply as the rules describe it: slots 1..pieceLimit, slot 1 the newest
// piece, (0, 0) for a slot without one; slot[i][0] is the row, slot[i][1] the column.
void PlyQueueSlots(int ply, int side, int16_t slot[kMaxPieceLimit + 1][2]) {
  const PieceRing& ring = ctx.plies.ply[ply].ring[side];
  const int limit = ctx.pieceLimit;
  // Slots past the ring's length must read (0, 0), so the whole array is cleared first, up to
  // kMaxPieceLimit and not just to the limit in play.
  for (int i = 0; i <= kMaxPieceLimit; ++i) slot[i][0] = slot[i][1] = 0;
  for (int i = 1; i <= ring.length; ++i) {
    // The ring runs from the oldest piece at head to the newest, so slot i lies i places back from
    // its end. With head 2, length 4 and limit 4, slot 1 is at 5, wrapped to index 1, and slot 4
    // is at index 2, the head itself.
    int at = ring.head + ring.length - i;
    if (at >= limit) at -= limit;
    const int bit = ring.square[at];
    if (bit == 0) continue;
    slot[i][0] = static_cast<int16_t>(BitRow(bit));
    slot[i][1] = static_cast<int16_t>(BitCol(bit));
  }
}

using testing::SetUpGame;
using testing::Square;

// Puts pieces straight onto the game board (WHITE's first, then BLACK's) and loads the plies.
void LoadPosition(int n, const std::vector<Square>& white, const std::vector<Square>& black) {
  // Writing the cells directly goes round the placement rules: no queue entry is made and the
  // piece counters in row 0 are not touched. Such positions suit tests of move lists and line
  // scores, not of the oldest-piece rule.
  SetUpGame(n, HighestPieceLimit(n), {});
  for (const Square& s : white) ctx.gameBoard.cell[s.row][s.col] = -1;
  for (const Square& s : black) ctx.gameBoard.cell[s.row][s.col] = 1;
  LoadGameIntoPlies(ctx.gameBoard, ctx.sideToMove);
}

std::vector<Square> ListedSquares(int ply) {
  std::vector<Square> out;
  const MoveList& list = ctx.plies.moveLists[ply];
  for (int i = 1; i <= list.Count(); ++i) {
    EXPECT_EQ(list.m[i].kind, 1);
    out.push_back({list.m[i].row, list.m[i].col});
  }
  return out;
}

// Order counts: the same squares listed in another order are not equal, which is what lets the
// scan-order test fail on a reordered list.
bool SameSquares(const std::vector<Square>& a, const std::vector<Square>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].row != b[i].row || a[i].col != b[i].col) return false;
  return true;
}

TEST(GenerateMoves, ListsEmptySquaresInScanOrder) {
  LoadPosition(3, {}, {});
  GenerateMoves(kWhite, 1);
  EXPECT_TRUE(SameSquares(
      ListedSquares(1), {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}));
  LoadPosition(6, {}, {});
  GenerateMoves(kBlack, 1);
  EXPECT_EQ(ctx.plies.moveLists[1].Count(), 36);
  LoadPosition(4, {{2, 2}}, {{1, 4}, {4, 1}});
  GenerateMoves(kBlack, 1);
  const std::vector<Square> listed = ListedSquares(1);
  // Three of the 16 squares are taken, leaving 13. The assertion ends the test before the indexing
  // below if the list has another length.
  ASSERT_EQ(listed.size(), 13u);
  EXPECT_EQ(listed[2].col, 3);  // (1, 4) is taken
  EXPECT_EQ(listed[3].row, 2);
}

TEST(GenerateMoves, NoMovesForEitherSideOnceALineIsComplete) {
  LoadPosition(4, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}, {{1, 1}});
  GenerateMoves(kWhite, 1);
  EXPECT_EQ(ctx.plies.moveLists[1].Count(), 0);
  // BLACK has no line of its own, yet its list is empty too: WHITE's line ends the game for both.
  GenerateMoves(kBlack, 1);
  EXPECT_EQ(ctx.plies.moveLists[1].Count(), 0);
}

TEST(GenerateMoves, SquareOfTheMoversOldestPieceIsNotListed) {
  // Both sides hold four pieces, the limit, so WHITE's next placement would take (1, 1) off. The
  // square is still occupied when the moves are listed, so it is not offered.
  SetUpGame(4, 4, testing::ParseMoves("1,1 4,4 1,2 4,3 2,3 3,3 3,2 2,4"));
  LoadGameIntoPlies(ctx.gameBoard, ctx.sideToMove);
  GenerateMoves(kWhite, 1);
  for (const Square& s : ListedSquares(1)) EXPECT_FALSE(s.row == 1 && s.col == 1);
  EXPECT_EQ(ctx.plies.moveLists[1].Count(), 8);
}

TEST(CanPlace, OnlyEmptySquaresOfTheBoard) {
  LoadPosition(4, {{2, 3}}, {});
  EXPECT_TRUE(CanPlace(1, kWhite, 1, 1));
  EXPECT_TRUE(CanPlace(1, kBlack, 4, 4));
  EXPECT_FALSE(CanPlace(1, kBlack, 2, 3));
  EXPECT_FALSE(CanPlace(1, kWhite, 0, 1));
  EXPECT_FALSE(CanPlace(1, kWhite, 1, 0));
  EXPECT_FALSE(CanPlace(1, kWhite, 5, 1));
  EXPECT_FALSE(CanPlace(1, kWhite, 1, 5));
}

struct LineCase {
  const char* name;
  int n;
  std::vector<Square> white;
  // Passed in as a number and added to the run's score: the broken row's longest run is two, so 13
  // + 150 = 163. A full line gives 32767 whatever the mobility.
  int mobility;
  int expected;
};

TEST(LineScore, RunsInEveryDirectionFromAnyStart) {
  const std::vector<LineCase> cases = {
      {"empty side", 3, {}, 9, 9},
      {"single piece", 3, {{2, 2}}, 8, 108},
      {"row run", 4, {{2, 2}, {2, 3}, {2, 4}}, 13, 313},
      {"broken row", 4, {{1, 1}, {1, 2}, {1, 4}}, 13, 163},
      {"column run", 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}, 21, 921},
      {"diagonal off the main one", 4, {{2, 1}, {3, 2}, {4, 3}}, 13, 313},
      {"anti-diagonal off the main one", 5, {{1, 4}, {2, 3}, {3, 2}}, 22, 322},
      {"row of four on 5 x 5", 5, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}, 21, 921},
      {"full row", 5, {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}, 20, 32767},
      {"full column", 3, {{1, 2}, {2, 2}, {3, 2}}, 6, 32767},
      {"main diagonal", 6, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, 30, 32767},
      {"anti-diagonal", 3, {{1, 3}, {2, 2}, {3, 1}}, 6, 32767},
      {"five of six on a diagonal", 6, {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, 31, 3631},
      {"runs do not wrap from one row to the next", 6, {{1, 5}, {1, 6}, {2, 1}, {2, 2}}, 32, 182},
  };
  // In the last case a run carried over the row's end would count four pieces and give 32 + 900 =
  // 932 in place of 182.
  for (const LineCase& c : cases) {
    LoadPosition(c.n, c.white, {});
    EXPECT_EQ(LineScore(1, kWhite, c.mobility), c.expected) << c.name;
    // The same pieces as BLACK's give BLACK the same score.
    LoadPosition(c.n, {}, c.white);
    EXPECT_EQ(LineScore(1, kBlack, c.mobility), c.expected) << c.name;
  }
}

TEST(PlacePiece, TheFifthPieceWithALimitOfFourRemovesTheFirst) {
  SetUpGame(4, 4, testing::ParseMoves("1,1 4,4 1,2 4,3 2,3 3,3 3,2 2,4"));
  LoadGameIntoPlies(ctx.gameBoard, ctx.sideToMove);
  PlacePiece(1, kWhite, 4, 1);
  Board b;
  PlyToBoard(1, b);
  EXPECT_EQ(b.cell[1][1], 0);
  EXPECT_EQ(b.cell[4][1], -1);
  // One piece came off and one went on, so the count stays at the limit.
  EXPECT_EQ(b.cell[0][1], 4);
  EXPECT_EQ(b.cell[0][2], 4);
  int16_t slot[kMaxPieceLimit + 1][2];
  PlyQueueSlots(1, kWhite, slot);
  // Index 0 is a filler, as slots count from 1. The queue was (3, 2), (2, 3), (1, 2), (1, 1) from
  // the newest; (4, 1) enters in front and (1, 1) drops out.
  const int expected[5][2] = {{0, 0}, {4, 1}, {3, 2}, {2, 3}, {1, 2}};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(slot[i][0], expected[i][0]) << i;
    EXPECT_EQ(slot[i][1], expected[i][1]) << i;
  }
  // BLACK's pieces are untouched.
  EXPECT_EQ(b.cell[4][4], 1);
}

TEST(PlacePiece, BelowTheLimitNothingIsRemoved) {
  SetUpGame(3, 3, testing::ParseMoves("1,1 3,3 1,2 3,2"));
  LoadGameIntoPlies(ctx.gameBoard, ctx.sideToMove);
  PlacePiece(1, kWhite, 2, 2);
  Board b;
  PlyToBoard(1, b);
  EXPECT_EQ(b.cell[0][1], 3);
  EXPECT_EQ(b.cell[1][1], -1);
  // The fourth WHITE piece takes the first off.
  PlacePiece(1, kWhite, 2, 1);
  PlyToBoard(1, b);
  EXPECT_EQ(b.cell[0][1], 3);
  EXPECT_EQ(b.cell[1][1], 0);
}

TEST(LoadGameIntoPlies, Ply0IsTheGameWithQueuesNewestFirst) {
  SetUpGame(5, 6, testing::ParseMoves("3,3 1,1 2,2 5,5 4,4"));
  ctx.gameBoard.cell[0][1] = 9;  // a stale counter is recounted
  LoadGameIntoPlies(ctx.gameBoard, ctx.sideToMove);
  Board b0, b1;
  PlyToBoard(0, b0);
  PlyToBoard(1, b1);
  EXPECT_EQ(b0.cell[0][1], 3);
  EXPECT_EQ(b0.cell[0][2], 2);
  EXPECT_EQ(b0.cell[3][3], -1);
  EXPECT_EQ(b0.cell[5][5], 1);
  EXPECT_EQ(b0, b1);
  int16_t slot[kMaxPieceLimit + 1][2];
  PlyQueueSlots(0, kWhite, slot);
  // WHITE played (3, 3), (2, 2), (4, 4), so the newest is in slot 1 and the oldest in slot 3. Slot
  // 4 is within the limit of 6 but empty.
  EXPECT_EQ(slot[1][0], 4);
  EXPECT_EQ(slot[3][0], 3);
  EXPECT_EQ(slot[4][0], 0);
  EXPECT_EQ(ctx.sideToMove, kBlack);
  // Plies 0 and 1 have the same side, BLACK: ply 0 is the game as it stands, and ply 1 is where
  // its side to move chooses. From there the sides alternate.
  const int16_t sides[kPlies] = {2, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2};
  for (int p = 0; p < kPlies; ++p) EXPECT_EQ(ctx.plies.plySide[p], sides[p]) << p;
}

TEST(CopyPly, TakesBackATriedMoveWithItsRemoval) {
  SetUpGame(4, 4, testing::ParseMoves("1,1 4,4 1,2 4,3 2,3 3,3 3,2 2,4"));
  LoadGameIntoPlies(ctx.gameBoard, ctx.sideToMove);
  // Makes ply 2 a copy of ply 1. The second call below is the take-back, and needs no record of
  // what the two placements removed.
  CopyPly(2);
  PlacePiece(2, kWhite, 4, 1);  // removes (1, 1)
  PlacePiece(2, kBlack, 1, 1);  // removes (4, 4)
  CopyPly(2);
  Board b1, b2;
  PlyToBoard(1, b1);
  PlyToBoard(2, b2);
  EXPECT_EQ(b1, b2);
  // The boards alone would not show a queue left in the wrong order, which would make the next
  // placement remove the wrong piece.
  for (int side = 1; side <= 2; ++side) {
    int16_t q1[kMaxPieceLimit + 1][2], q2[kMaxPieceLimit + 1][2];
    PlyQueueSlots(1, side, q1);
    PlyQueueSlots(2, side, q2);
    for (int i = 1; i <= ctx.pieceLimit; ++i) {
      EXPECT_EQ(q1[i][0], q2[i][0]);
      EXPECT_EQ(q1[i][1], q2[i][1]);
    }
  }
  // A sibling placement after the take-back removes the same oldest piece again.
  PlacePiece(2, kWhite, 4, 2);
  PlyToBoard(2, b2);
  EXPECT_EQ(b2.cell[1][1], 0);
  EXPECT_EQ(b2.cell[0][1], 4);
}

TEST(CountPieces, RecountsFromTheSquares) {
  SetUpGame(6, 17, testing::ParseMoves("1,1 2,2 3,3 4,4 5,5"));
  LoadGameIntoPlies(ctx.gameBoard, ctx.sideToMove);
  // One counter is set too low and one too high: only counting from zero, not adding to the old
  // value, gives 3 and 2.
  ctx.plies.ply[0].count[1] = 0;
  ctx.plies.ply[0].count[2] = 7;
  CountPieces(0);
  Board b;
  PlyToBoard(0, b);
  EXPECT_EQ(b.cell[0][1], 3);
  EXPECT_EQ(b.cell[0][2], 2);
}

}  // namespace
}  // namespace zanthe
