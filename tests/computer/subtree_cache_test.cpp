// The table of subtrees: two nodes share a key only when their subtrees cannot differ, and the
// order of a side's queue counts only where the subtree can take those pieces off; an entry is
// found only whole, and a pair keeps its costlier subtree; threads share it without locks.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "computer/parallel_search.h"
#include "computer/search_work.h"
#include "computer/subtree_cache.h"
#include "engine_fixture.h"
#include "rules/plies.h"

namespace zanthe {
namespace {

// The position after the placements, WHITE first, on a board with the piece limit.
PlyPosition Played(const char* moves, int limit) {
  PlyPosition pos;
  int side = kWhite;
  for (const reference::Square& s : testing::ParseMoves(moves)) {
    PlaceOnPly(pos, side, SquareBit(s.row, s.col), limit);
    side = Opponent(side);
  }
  return pos;
}

struct Node {
  const char* moves;
  int limit = 7;
  int side = kWhite;
  int left = 2;
  int alpha = -kWinScore;
  int beta = kWinScore;
};

SubtreeKey KeyOf(const Node& n) {
  return MakeSubtreeKey(Played(n.moves, n.limit), n.side, n.left, n.alpha, n.beta, 4, n.limit);
}

TEST(SubtreeKey, SameOnlyWhereTheSubtreesCannotDiffer) {
  const struct {
    const char* what;
    Node a, b;
    bool same;
  } cases[] = {
      {"WHITE's pieces placed in another order, nothing taken off within the subtree",
       {"1,1 4,4 2,2 3,3"},
       {"2,2 4,4 1,1 3,3"},
       true},
      {"the same, BLACK's order", {"1,1 4,4 2,2 3,3"}, {"1,1 3,3 2,2 4,4"}, true},
      {"at the limit the oldest piece goes first: its order counts",
       {"1,1 4,4 2,2 3,3", 2},
       {"2,2 4,4 1,1 3,3", 2},
       false},
      {"at the limit, with one placement each left, the newer piece's order does not count",
       {"1,1 4,4 2,2 3,3 1,2 4,3", 3, kWhite, 1},
       {"1,1 4,4 1,2 3,3 2,2 4,3", 3, kWhite, 1},
       true},
      {"the same with two WHITE placements left: its second oldest goes too",
       {"1,1 4,4 2,2 3,3 1,2 4,3", 3, kWhite, 2},
       {"1,1 4,4 1,2 3,3 2,2 4,3", 3, kWhite, 2},
       false},
      {"another square", {"1,1 4,4"}, {"1,2 4,4"}, false},
      {"the other side to move", {"1,1 4,4", 7, kWhite}, {"1,1 4,4", 7, kBlack}, false},
      {"another number of plies left", {"1,1 4,4", 7, kWhite, 2}, {"1,1 4,4", 7, kWhite, 3}, false},
      {"another alpha", {"1,1 4,4", 7, kWhite, 2, 0}, {"1,1 4,4", 7, kWhite, 2, 1}, false},
      {"another beta", {"1,1 4,4", 7, kWhite, 2, 0, 5}, {"1,1 4,4", 7, kWhite, 2, 0, 6}, false},
      {"another piece limit", {"1,1 4,4", 6}, {"1,1 4,4", 7}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameKey(KeyOf(c.a), KeyOf(c.b)), c.same) << c.what;
  // The line length is part of the key as well.
  const PlyPosition pos = Played("1,1 4,4", 7);
  EXPECT_FALSE(SameKey(MakeSubtreeKey(pos, kWhite, 2, 0, 5, 4, 7),
                       MakeSubtreeKey(pos, kWhite, 2, 0, 5, 5, 7)));
}

// Where the key says two queues' order cannot show, the searches from both positions decide
// alike in every detail: the one's subtrees stand for the other's.
TEST(SubtreeKey, PositionsSharingAKeySearchAlike) {
  const struct {
    int n, limit, level;
    const char* a;
    const char* b;
  } cases[] = {
      // No piece is taken off before the search ends.
      {4, 7, 5, "1,1 4,4 2,2 3,3", "2,2 4,4 1,1 3,3"},
      {5, 11, 3, "1,1 5,5 3,3 2,4 4,2", "4,2 2,4 3,3 5,5 1,1"},
      // At the limit, two placements of each side in the search: WHITE's two oldest pieces go,
      // the order of its two newest does not show.
      {4, 4, 3, "1,1 4,4 2,2 3,3 1,2 4,3 2,1 3,4", "1,1 4,4 2,2 3,3 2,1 4,3 1,2 3,4"},
  };
  for (const auto& c : cases) {
    testing::SetUpGame(c.n, c.limit, testing::ParseMoves(c.a));
    const testing::Decision a = testing::FastDecide(c.level);
    testing::SetUpGame(c.n, c.limit, testing::ParseMoves(c.b));
    const testing::Decision b = testing::FastDecide(c.level);
    const std::string where = std::string(c.a) + " / " + c.b;
    EXPECT_EQ(a.row, b.row) << where;
    EXPECT_EQ(a.col, b.col) << where;
    EXPECT_EQ(a.rootBest, b.rootBest) << where;
    EXPECT_EQ(a.evals, b.evals) << where;
    EXPECT_TRUE(a.polls == b.polls) << where;
    EXPECT_TRUE(a.commits == b.commits) << where;
  }
}

// Benchmarks that repeat a search empty the tables first, or a repetition would find the whole
// search of the one before it there.
TEST(SubtreeTables, ForgottenTablesHoldNoSubtree) {
  const auto held = [] {
    int n = 0;
    const SubtreeTable& table = searchThreads.table;
    for (size_t i = 0; i < (size_t{1} << table.bits); ++i)
      for (const SubtreeEntry& e : table.pair[i].entry) n += e.word[0] != 0 ? 1 : 0;
    return n;
  };
  testing::TakeSubtreesFromTable(true);
  testing::SetUpGame(5, 11, testing::ParseMoves("3,3 2,2"));
  const testing::Decision first = testing::FastDecide(5);
  EXPECT_GT(held(), 0);
  ForgetSubtrees();
  EXPECT_EQ(held(), 0);
  const testing::Decision again = testing::FastDecide(5);
  testing::TakeSubtreesFromTable(false);
  EXPECT_EQ(first.evals, again.evals);
  EXPECT_TRUE(first.polls == again.polls);
}

// A key and a result that follows from it, as a subtree's does.
SubtreeKey KeyNumber(uint64_t n) {
  SubtreeKey k;
  constexpr uint64_t kSpread = 0x9E3779B97F4A7C15;
  for (int i = 0; i < 4; ++i) k.word[i] = (n + 1) * kSpread + static_cast<uint64_t>(i);
  return k;
}
SubtreeResult ResultOf(uint64_t n) {
  SubtreeResult r;
  r.evals = n * 1000 + 7;
  r.tries = n * 300 + 5;
  r.score = static_cast<int16_t>(static_cast<int>(n % 600) - 300);
  r.principal = static_cast<uint8_t>(n | 1);
  for (int i = 0; i < kCachedPrincipalPlies; ++i)
    r.square[i] = static_cast<uint8_t>((n + static_cast<uint64_t>(i)) % 49);
  return r;
}
bool SameResult(const SubtreeResult& a, const SubtreeResult& b) {
  bool same =
      a.evals == b.evals && a.tries == b.tries && a.score == b.score && a.principal == b.principal;
  for (int i = 0; i < kCachedPrincipalPlies; ++i) same = same && a.square[i] == b.square[i];
  return same;
}

// An entry is found by its own key with its result whole; one whose words come from two
// entries, as a read during another thread's write sees it, is found by neither key.
TEST(SharedTable, AnEntryIsFoundOnlyWhole) {
  SubtreePair pair{};
  const SubtreeKey a = KeyNumber(1);
  const SubtreeKey b = KeyNumber(2);
  SubtreeResult found;
  EXPECT_FALSE(FindSubtree(pair, a, found));  // empty
  StoreSubtree(pair, a, ResultOf(1), 0);
  ASSERT_TRUE(FindSubtree(pair, a, found));
  EXPECT_TRUE(SameResult(found, ResultOf(1)));
  EXPECT_FALSE(FindSubtree(pair, b, found));
  // The words of b's entry over the first `from` words of a's, and the other way round.
  SubtreePair other{};
  StoreSubtree(other, b, ResultOf(2), 0);
  for (int from = 1; from < 8; ++from) {
    for (const bool aFirst : {true, false}) {
      SubtreePair torn{};
      for (int w = 0; w < 8; ++w) {
        const bool fromA = (w < from) == aFirst;
        torn.entry[0].word[w] = (fromA ? pair : other).entry[0].word[w];
      }
      EXPECT_FALSE(FindSubtree(torn, a, found)) << from << aFirst;
      EXPECT_FALSE(FindSubtree(torn, b, found)) << from << aFirst;
    }
  }
  // Results too large for an entry are not kept.
  SubtreePair big{};
  SubtreeResult huge = ResultOf(3);
  huge.evals = uint64_t{1} << 40;
  StoreSubtree(big, a, huge, 0);
  EXPECT_FALSE(FindSubtree(big, a, found));
}

// A pair keeps the costlier of its subtrees in this search; an earlier search's give way first.
TEST(SharedTable, APairKeepsTheCostlierSubtree) {
  SubtreeResult cheap = ResultOf(1);
  cheap.evals = 10;
  SubtreeResult dear = ResultOf(2);
  dear.evals = 5000;
  SubtreeResult middling = ResultOf(3);
  middling.evals = 100;
  SubtreeResult found;
  {
    SubtreePair pair{};
    StoreSubtree(pair, KeyNumber(1), cheap, 4);
    StoreSubtree(pair, KeyNumber(2), dear, 4);
    StoreSubtree(pair, KeyNumber(3), middling, 4);  // in place of the cheap one
    EXPECT_FALSE(FindSubtree(pair, KeyNumber(1), found));
    EXPECT_TRUE(FindSubtree(pair, KeyNumber(2), found));
    EXPECT_TRUE(FindSubtree(pair, KeyNumber(3), found));
    // The same key again takes its own place.
    StoreSubtree(pair, KeyNumber(3), middling, 4);
    EXPECT_TRUE(FindSubtree(pair, KeyNumber(2), found));
  }
  {
    SubtreePair pair{};
    StoreSubtree(pair, KeyNumber(2), dear, 3);  // an earlier search's
    StoreSubtree(pair, KeyNumber(3), middling, 4);
    StoreSubtree(pair, KeyNumber(1), cheap, 4);  // in place of the earlier search's
    EXPECT_FALSE(FindSubtree(pair, KeyNumber(2), found));
    EXPECT_TRUE(FindSubtree(pair, KeyNumber(3), found));
    EXPECT_TRUE(FindSubtree(pair, KeyNumber(1), found));
  }
}

// Threads writing and reading a small table at once, many keys to a pair: every entry found is
// the result of its own key, whatever the threads did to it meanwhile.
TEST(SharedTable, ThreadsReadingAndWritingAtOnceFindOnlyWholeResults) {
  constexpr int kBits = 2;
  std::vector<SubtreePair> pairs(size_t{1} << kBits);
  const SubtreeTable table{pairs.data(), kBits, 0};
  std::atomic<uint64_t> hits{0};
  std::atomic<uint64_t> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      uint64_t n = static_cast<uint64_t>(t);
      for (int i = 0; i < 20000; ++i) {
        n = n * 6364136223846793005ull + 1442695040888963407ull;
        const uint64_t which = (n >> 33) % 32;
        const SubtreeKey key = KeyNumber(which);
        SubtreePair& pair = PairOf(table, key);
        SubtreeResult found;
        if (FindSubtree(pair, key, found)) {
          ++hits;
          if (!SameResult(found, ResultOf(which))) ++wrong;
        } else {
          StoreSubtree(pair, key, ResultOf(which), 0);
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0U);
  EXPECT_GT(hits.load(), 0U);
}

}  // namespace
}  // namespace zanthe
