// Results of whole subtrees, kept so that a node met again — in a later iteration, under
// another move order, after the same pieces were taken off, or on another thread — is answered
// without searching it again. A node's subtree depends only on its position, the side to move,
// the plies left in the iteration and its window, so a node that matches all of them exactly has
// the same score, the same leaves, the same moves tried and the same principal moves; the key
// holds every one of them in full, so two nodes never share an entry by chance. Of each side's
// queue the key holds only the oldest entries the subtree could take off: the order of the rest
// cannot show before the iteration ends.
//
// All search threads share one table. Its words are read and written without locks, each as a
// relaxed atomic (so the compiler never splits one and the thread sanitizer sees no race), and
// an entry's last word is a check over the seven before it: an entry read while another thread
// writes it, or written by two threads at once, mixes the words of two entries and fails the
// check (but for a chance of 2^-64), so it is a miss, never another node's result. Two entries
// of the same key hold the same result, as the result follows from the key.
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

// Nodes in the table lie at ply 3 or deeper, and principal moves are written down to ply
// kMaxLevel + 1, so a subtree writes at most this many.
inline constexpr int kCachedPrincipalPlies = 8;

// What a subtree left behind, as far as anything outside it can see.
struct SubtreeResult {
  uint64_t evals = 0;     // leaves evaluated
  uint64_t tries = 0;     // moves tried, each one step of the key poll's countdown
  int16_t score = 0;      // the node's score, from its side to move
  uint8_t principal = 0;  // the plies whose principal move the subtree wrote, bit 0 its own
  uint8_t square[kCachedPrincipalPlies] = {};  // those moves' squares, from its own ply down
};

// An entry as stored: the key's four words, the result packed into three, and the check.
// All zero is an empty entry (a real key names the piece limit).
inline constexpr int kKeyWords = 4;
inline constexpr int kLeavesWord = 4;   // leaves, score, principal plies
inline constexpr int kTriesWord = 5;    // moves tried, the search's number
inline constexpr int kSquaresWord = 6;  // principal squares
inline constexpr int kCheckWord = 7;
inline constexpr int kEntryWords = 8;
struct alignas(64) SubtreeEntry {
  uint64_t word[kEntryWords];
};
static_assert(sizeof(SubtreeEntry) == 64);

// Entries go in pairs, one pair to a key: a new result takes the place of the cheaper of the
// two, or of one left by an earlier search, so the costly subtrees stay.
struct alignas(128) SubtreePair {
  SubtreeEntry entry[2];
};

// The table: 2^bits pairs, and the number of the search under way, which marks the entries it
// writes.
struct SubtreeTable {
  SubtreePair* pair = nullptr;
  int bits = 0;
  uint8_t search = 0;
};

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

inline bool SameKey(const SubtreeKey& a, const SubtreeKey& b) {
  return ((a.word[0] ^ b.word[0]) | (a.word[1] ^ b.word[1]) | (a.word[2] ^ b.word[2]) |
          (a.word[3] ^ b.word[3])) == 0;
}

// Relaxed atomic access to a plain word of the table: the table can then be cleared with
// memset while no search runs, and read and written by every thread while they do.
inline uint64_t LoadWord(const uint64_t& word) {
  return __atomic_load_n(&word, __ATOMIC_RELAXED);
}
inline void StoreWord(uint64_t& word, uint64_t value) {
  __atomic_store_n(&word, value, __ATOMIC_RELAXED);
}

// The packed result: leaves and moves tried in 40 bits each, with the score, the principal
// plies and the search's number beside them; the principal squares six bits each.
inline constexpr int kCountFieldBits = 40;
inline constexpr uint64_t kCountFieldLimit = uint64_t{1} << kCountFieldBits;
inline constexpr int kScoreAt = 40;
inline constexpr int kPrincipalAt = 56;
inline constexpr int kSearchAt = 40;
inline constexpr int kPrincipalSquareBits = 6;
inline constexpr uint64_t kCountMask = kCountFieldLimit - 1;
inline constexpr uint64_t kByteMask = 0xFF;
inline constexpr uint64_t kScoreMask = 0xFFFF;
inline constexpr uint64_t kSquareMask = (uint64_t{1} << kPrincipalSquareBits) - 1;

// The check over an entry's first seven words: a chain of multiplications, so that every bit
// of every word reaches every bit of the check.
inline uint64_t EntryCheck(const uint64_t (&w)[kEntryWords]) {
  constexpr uint64_t kFactor = 0x9E3779B97F4A7C15ull;
  constexpr uint64_t kStart = 0xD6E8FEB86659FD93ull;
  constexpr int kFold = 32;
  uint64_t h = kStart;
  for (int i = 0; i < kCheckWord; ++i) {
    h = (h ^ w[i]) * kFactor;
    h ^= h >> kFold;
  }
  return h;
}

// The pair for a key: odd factors from the golden ratio and other well-mixing constants; the top
// bits index.
inline SubtreePair& PairOf(const SubtreeTable& table, const SubtreeKey& k) {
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
  return table.pair[h >> (std::numeric_limits<uint64_t>::digits - table.bits)];
}

// The result of the node with key `k`, if the pair holds it whole.
inline bool FindSubtree(const SubtreePair& pair, const SubtreeKey& k, SubtreeResult& found) {
  for (const SubtreeEntry& e : pair.entry) {
    if (((LoadWord(e.word[0]) ^ k.word[0]) | (LoadWord(e.word[1]) ^ k.word[1]) |
         (LoadWord(e.word[2]) ^ k.word[2]) | (LoadWord(e.word[3]) ^ k.word[3])) != 0)
      continue;
    uint64_t w[kEntryWords];
    for (int i = 0; i < kKeyWords; ++i) w[i] = k.word[i];
    for (int i = kKeyWords; i < kEntryWords; ++i) w[i] = LoadWord(e.word[i]);
    if (EntryCheck(w) != w[kCheckWord]) continue;  // torn: the words of two entries
    found.evals = w[kLeavesWord] & kCountMask;
    found.score = static_cast<int16_t>((w[kLeavesWord] >> kScoreAt) & kScoreMask);
    found.principal = static_cast<uint8_t>(w[kLeavesWord] >> kPrincipalAt);
    found.tries = w[kTriesWord] & kCountMask;
    for (int i = 0; i < kCachedPrincipalPlies; ++i) {
      found.square[i] =
          static_cast<uint8_t>((w[kSquaresWord] >> (kPrincipalSquareBits * i)) & kSquareMask);
    }
    return true;
  }
  return false;
}

// Puts the result of the node with key `k` into its pair, in place of an entry of the same key
// (another thread's, or a torn one), else of the one an earlier search left, else of the one
// with fewer leaves. A result too large for its fields is not kept.
inline void StoreSubtree(SubtreePair& pair, const SubtreeKey& k, const SubtreeResult& r,
                         uint8_t search) {
  if (r.evals >= kCountFieldLimit || r.tries >= kCountFieldLimit) return;
  int victim = 0;
  uint64_t fewest = std::numeric_limits<uint64_t>::max();
  for (int i = 0; i < 2; ++i) {
    const SubtreeEntry& e = pair.entry[i];
    if (LoadWord(e.word[0]) == k.word[0] && LoadWord(e.word[1]) == k.word[1] &&
        LoadWord(e.word[2]) == k.word[2] && LoadWord(e.word[3]) == k.word[3]) {
      victim = i;
      break;
    }
    const uint64_t tried = LoadWord(e.word[kTriesWord]);
    const bool earlier = ((tried >> kSearchAt) & kByteMask) != search;
    const uint64_t evals = earlier ? 0 : LoadWord(e.word[kLeavesWord]) & kCountMask;
    if (evals < fewest) {
      fewest = evals;
      victim = i;
    }
  }
  uint64_t w[kEntryWords];
  for (int i = 0; i < kKeyWords; ++i) w[i] = k.word[i];
  w[kLeavesWord] = r.evals | (static_cast<uint64_t>(static_cast<uint16_t>(r.score)) << kScoreAt) |
                   (static_cast<uint64_t>(r.principal) << kPrincipalAt);
  w[kTriesWord] = r.tries | (static_cast<uint64_t>(search) << kSearchAt);
  w[kSquaresWord] = 0;
  for (int i = 0; i < kCachedPrincipalPlies; ++i) {
    w[kSquaresWord] |= (static_cast<uint64_t>(r.square[i]) & kSquareMask)
                       << (kPrincipalSquareBits * i);
  }
  w[kCheckWord] = EntryCheck(w);
  SubtreeEntry& e = pair.entry[victim];
  for (int i = 0; i < kEntryWords; ++i) StoreWord(e.word[i], w[i]);
}

// Empties the table (while no search runs). Done as a table is put in place, it also makes the
// system provide its pages then rather than one by one during a search, which costs more than
// the search on the smaller boards and stalls the threads against each other.
inline void ClearSubtreeTable(const SubtreeTable& table) {
  std::memset(static_cast<void*>(table.pair), 0, sizeof(SubtreePair) << table.bits);
}

}  // namespace zanthe
