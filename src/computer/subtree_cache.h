// Results of whole subtrees, kept so that a node met again — in a later iteration, under
// another move order or after the same pieces were taken off — is answered without searching
// it again. A node's subtree depends only on its position, the side to move, the plies left in
// the iteration and its window, so a node that matches all of them exactly has the same score,
// the same leaves, the same moves tried and the same principal moves; the key holds every one
// of them in full, so two nodes never share an entry by chance. Of each side's queue the key
// holds only the oldest entries the subtree could take off: the order of the rest cannot show
// before the iteration ends.
#pragma once

#include <bit>
#include <cstdint>

#include "game/ply_store.h"
#include "game/search_state.h"
#include "game/types.h"

namespace zanthe {

struct SubtreeKey {
  uint64_t word[4] = {};
};

// What a subtree left behind, as far as anything outside it can see.
struct alignas(64) SubtreeEntry {
  SubtreeKey key;               // all zero: an empty entry (a real key names the piece limit)
  uint64_t evals = 0;           // leaves evaluated
  uint64_t tries = 0;           // moves tried, each one step of the key poll's countdown
  int16_t score = 0;            // the node's score, from its side to move
  uint16_t principal = 0;       // the plies whose principal move the subtree wrote, bit 0 its own
  uint8_t square[kPlies] = {};  // those moves' squares, as bit numbers, from its own ply down
};
static_assert(sizeof(SubtreeEntry) == 64);

// A thread's table: 65,536 entries of 64 bytes, one entry per slot, the newest result kept.
inline constexpr int kSubtreeCacheBits = 15;
struct SubtreeCache {
  SubtreeEntry entry[size_t{1} << kSubtreeCacheBits];
};

// On 3 x 3 the subtrees are too small and too seldom met again to gain from the table.
inline constexpr int kUncachedLineLength = 3;
// Subtrees of fewer plies than this are searched rather than looked up: a node whose children
// are all leaves costs less to search than a lookup that misses the processor's caches.
inline constexpr int kCachedMinPlies = 1;

// The key of the node with `position` and `side` to move, `left` plies to search below it
// (left >= 0 moves on its own ply) and the window alpha..beta.
inline SubtreeKey MakeSubtreeKey(const PlyPosition& position, int side, int left, int alpha,
                                 int beta, int lineLength, int pieceLimit) {
  SubtreeKey k;
  k.word[0] = position.pieces[kWhite];
  k.word[1] = position.pieces[kBlack];
  const auto u = [](int v, int bits) {
    return static_cast<uint64_t>(static_cast<unsigned>(v) & ((1u << bits) - 1));
  };
  k.word[2] = u(position.count[kWhite], 5) | u(position.count[kBlack], 5) << 5 |
              u(position.ring[kWhite].length, 5) << 10 | u(position.ring[kBlack].length, 5) << 15 |
              u(left, 4) << 20 | u(side, 2) << 24 | u(pieceLimit, 5) << 26 | u(alpha, 16) << 31 |
              u(beta, 16) << 47;
  // The oldest entries each side's placements in the subtree can take off, oldest first.
  uint64_t queues = u(lineLength, 3);
  int shift = 3;
  for (const int s : {kWhite, kBlack}) {
    const int placements = s == side ? left / 2 + 1 : (left + 1) / 2;
    const PieceRing& ring = position.ring[s];
    // A placement takes a piece off once the side's count and its queue are both full.
    const int count = position.count[s];
    int first = pieceLimit - (count < ring.length ? count : ring.length);
    if (first < 0) first = 0;
    int taken = placements - first;
    if (taken > ring.length) taken = ring.length;
    int at = ring.head;
    for (int i = 0; i < taken; ++i) {
      queues |= u(ring.square[at], 6) << shift;
      shift += 6;
      if (++at >= pieceLimit) at = 0;
    }
    // The entries of the two sides are told apart by the lengths and counts in word 2 and by
    // `left`, which fix how many each side has here.
  }
  k.word[3] = queues;
  return k;
}

inline bool SameKey(const SubtreeKey& a, const SubtreeKey& b) {
  return ((a.word[0] ^ b.word[0]) | (a.word[1] ^ b.word[1]) | (a.word[2] ^ b.word[2]) |
          (a.word[3] ^ b.word[3])) == 0;
}

inline SubtreeEntry& CacheSlot(SubtreeCache& cache, const SubtreeKey& k) {
  uint64_t h = k.word[0] * 0x9E3779B97F4A7C15ull;
  h ^= std::rotl(k.word[1] * 0xC2B2AE3D27D4EB4Full, 23);
  h ^= std::rotl(k.word[2] * 0x165667B19E3779F9ull, 41);
  h ^= k.word[3] * 0xD6E8FEB86659FD93ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return cache.entry[h >> (64 - kSubtreeCacheBits)];
}

}  // namespace zanthe
