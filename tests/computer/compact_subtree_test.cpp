// The removals and counts a subtree searched whole works out at its root, against the placements
// made one by one on a ply: from queues full and not, their oldest piece anywhere in the ring,
// unknown entries, counts below and at the limit, and every piece limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "computer/search_core.h"
#include "rules/plies.h"

namespace zanthe {
namespace {

using search_detail::CompactSubtree;
using search_detail::PlanCompactSubtree;

// A side's queue and count as a loaded game or a search can leave them: `length` entries from
// `head`, each a square of the board or 0 for an unknown one.
void RandomSide(std::mt19937& rng, PlyPosition& pos, int side, int limit) {
  PieceRing& ring = pos.ring[side];
  ring.head = static_cast<uint8_t>(rng() % static_cast<unsigned>(limit));
  ring.length = static_cast<uint8_t>(rng() % static_cast<unsigned>(limit + 1));
  for (int i = 0; i < limit; ++i) {
    const int bit = SquareBit(1 + static_cast<int>(rng() % 6), 1 + static_cast<int>(rng() % 6));
    ring.square[i] = static_cast<uint8_t>(rng() % 8 == 0 ? 0 : bit);
  }
  pos.count[side] = static_cast<int16_t>(rng() % static_cast<unsigned>(limit + 2));
}

TEST(CompactSubtree, PlannedRemovalsAreThoseOfThePlacements) {
  std::mt19937 rng(20270104);
  int removals = 0;      // placements that took a piece off
  int ofTheSubtree = 0;  // of those, a piece placed in the subtree
  for (int i = 0; i < 20000; ++i) {
    const int limit = 1 + static_cast<int>(rng() % 6);
    PlyPosition pos;
    RandomSide(rng, pos, kWhite, limit);
    RandomSide(rng, pos, kBlack, limit);
    const int p = 1 + static_cast<int>(rng() % 3);
    const int side = rng() % 2 == 0 ? kWhite : kBlack;
    CompactSubtree k;
    k.iterDepth = p + static_cast<int>(rng() % static_cast<unsigned>(kMaxLevel + 2 - p));
    PlanCompactSubtree<6>(k, pos, p, side, limit);
    const std::string where = "case " + std::to_string(i) + " limit " + std::to_string(limit);
    int mover = side;
    for (int q = p; q <= k.iterDepth; ++q) {
      ASSERT_EQ(k.count[q], 36 - pos.count[kWhite] - pos.count[kBlack]) << where << " ply " << q;
      const uint64_t off = TakenOffByPlacing(pos, mover, limit);
      ASSERT_EQ(k.Off(q), off) << where << " ply " << q;
      removals += off != 0;
      ofTheSubtree += off != 0 && k.offFrom[q] != CompactSubtree::kNoPly;
      const int bit = SquareBit(1 + static_cast<int>(rng() % 6), 1 + static_cast<int>(rng() % 6));
      PlaceOnPlyHere(pos, mover, bit, limit);
      k.placed[q] = uint64_t{1} << bit;
      mover = Opponent(mover);
    }
    ASSERT_EQ(k.count[k.iterDepth + 1], 36 - pos.count[kWhite] - pos.count[kBlack]) << where;
  }
  EXPECT_GT(removals, 0);
  EXPECT_GT(ofTheSubtree, 0);
}

}  // namespace
}  // namespace zanthe
