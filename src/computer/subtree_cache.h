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
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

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

// A thread's table, one entry per slot, the newest result kept. The game's thread's is larger:
// its searches reach deepest, and a level-9 search on the larger boards keeps gaining up to
// 131,072 entries (8 MB); the helpers search subtrees of single moves. Larger tables lose more
// to the processor's cache misses than they gain.
template <int Bits>
struct SubtreeTable {
  static constexpr int kBits = Bits;
  SubtreeEntry entry[size_t{1} << Bits];
};
inline constexpr int kGameTableBits = 17;
inline constexpr int kHelperTableBits = 15;
using GameSubtreeCache = SubtreeTable<kGameTableBits>;
using HelperSubtreeCache = SubtreeTable<kHelperTableBits>;

// On 3 x 3 the subtrees are too small and too seldom met again to gain from the table.
inline constexpr int kUncachedLineLength = 3;
// Subtrees of fewer plies than this are searched rather than looked up: a node whose children
// are all leaves, or whose grandchildren are, costs about as much to search as a lookup that
// misses the processor's caches, and its entries would crowd out the larger subtrees'.
inline constexpr int kCachedMinPlies = 2;

// Fields packed into a key word, each in a fixed number of bits.
struct KeyWord {
  uint64_t word = 0;
  int at = 0;
  void Put(int value, int bits) {
    word |= (static_cast<uint64_t>(static_cast<unsigned>(value)) & ((uint64_t{1} << bits) - 1))
            << at;
    at += bits;
  }
};
inline constexpr int kCountBits = 5;  // counts, queue lengths and the piece limit, up to 17
inline constexpr int kLeftBits = 4;   // plies left, up to 10
inline constexpr int kSideBits = 2;
inline constexpr int kScoreBits = 16;  // alpha and beta, as the search keeps them
inline constexpr int kSquareBits = 6;  // a bit number of the 7 x 7 layout
inline constexpr int kLineLengthBits = 3;

// The key of the node with `position` and `side` to move, `left` plies to search below it
// (left >= 0 moves on its own ply) and the window alpha..beta.
inline SubtreeKey MakeSubtreeKey(const PlyPosition& position, int side, int left, int alpha,
                                 int beta, int lineLength, int pieceLimit) {
  SubtreeKey k;
  k.word[0] = position.pieces[kWhite];
  k.word[1] = position.pieces[kBlack];
  KeyWord sizes;
  sizes.Put(position.count[kWhite], kCountBits);
  sizes.Put(position.count[kBlack], kCountBits);
  sizes.Put(position.ring[kWhite].length, kCountBits);
  sizes.Put(position.ring[kBlack].length, kCountBits);
  sizes.Put(pieceLimit, kCountBits);
  sizes.Put(left, kLeftBits);
  sizes.Put(side, kSideBits);
  sizes.Put(alpha, kScoreBits);
  sizes.Put(beta, kScoreBits);
  k.word[2] = sizes.word;
  // The oldest entries each side's placements in the subtree can take off, oldest first. How
  // many each side has here follows from word 2.
  KeyWord queues;
  queues.Put(lineLength, kLineLengthBits);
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
      queues.Put(ring.square[at], kSquareBits);
      if (++at >= pieceLimit) at = 0;
    }
  }
  k.word[3] = queues.word;
  return k;
}

// Empties the table. Done once as a thread's searches begin, it also makes the system provide
// the table's pages then rather than one by one during a search, which costs more than the
// search on the smaller boards and stalls the threads against each other.
template <class Table>
inline void ClearSubtreeCache(Table& cache) {
  std::memset(static_cast<void*>(&cache), 0, sizeof cache);
}

inline bool SameKey(const SubtreeKey& a, const SubtreeKey& b) {
  return ((a.word[0] ^ b.word[0]) | (a.word[1] ^ b.word[1]) | (a.word[2] ^ b.word[2]) |
          (a.word[3] ^ b.word[3])) == 0;
}

template <class Table>
inline SubtreeEntry& CacheSlot(Table& cache, const SubtreeKey& k) {
  // Odd factors from the golden ratio and other well-mixing constants; the top bits index.
  constexpr uint64_t kFactor[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full,
                                   0x165667B19E3779F9ull, 0xD6E8FEB86659FD93ull};
  // The middle words are turned; the counts are constants, as C++ libraries differ in the type
  // of std::rotl's count (int, or unsigned in older ones).
  constexpr int kTurn1 = 23;
  constexpr int kTurn2 = 41;
  constexpr int kFold = 29;
  constexpr uint64_t kFinal = 0xBF58476D1CE4E5B9ull;
  uint64_t h = k.word[0] * kFactor[0];
  h ^= std::rotl(k.word[1] * kFactor[1], kTurn1);
  h ^= std::rotl(k.word[2] * kFactor[2], kTurn2);
  h ^= k.word[3] * kFactor[3];
  h ^= h >> kFold;
  h *= kFinal;
  return cache.entry[h >> (std::numeric_limits<uint64_t>::digits - Table::kBits)];
}

}  // namespace zanthe
