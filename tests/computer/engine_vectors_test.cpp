// The shared engine vectors: position, level, and the move, score, root score and leaf count
// the computer's decision must produce.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine_fixture.h"

namespace zanthe {
namespace {

// Replays each row of a tab-separated file as a game, has the fast engine and then the reference
// engine decide at the row's level, and holds both to the same move, score, root score and leaf
// count. Columns are taken strictly left to right, so their order in the file must match the order
// of the reads.
std::string Field(std::istringstream& in) {
  std::string f;
  std::getline(in, f, '\t');
  return f;
}

TEST(EngineVectors, EveryRowMatches) {
  std::ifstream file(std::string(ZANTHE_SOURCE_DIR) + "/tests/computer/engine_vectors.tsv");
  ASSERT_TRUE(file.good());
  std::string line;
  int rows = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    // Each column has its own statement because every Field call advances the stream. A missing
    // number yields an empty string, on which stoi throws and the test fails.
    const int n = std::stoi(Field(in));
    const int pieces = std::stoi(Field(in));
    const int level = std::stoi(Field(in));
    const std::string moves = Field(in);
    const std::string played = Field(in);
    const int score = std::stoi(Field(in));
    const int rootBest = std::stoi(Field(in));
    const unsigned long long evals = std::stoull(Field(in));

    testing::SetUpGame(n, pieces, testing::ParseMoves(moves.c_str()));
    const testing::Decision d = testing::FastDecide(level);
    const std::string got = std::to_string(d.row) + "," + std::to_string(d.col);
    EXPECT_EQ(d.kind, 1) << line;
    EXPECT_EQ(got, played) << line;
    EXPECT_EQ(d.score, score) << line;
    EXPECT_EQ(d.rootBest, rootBest) << line;
    EXPECT_EQ(d.evals, evals) << line;

    // The reference engine agrees on the same rows.
    const testing::Decision r = reference::Decide(
        testing::ReferenceGame(n, pieces, testing::ParseMoves(moves.c_str())), level);
    EXPECT_EQ(std::to_string(r.row) + "," + std::to_string(r.col), played) << line;
    EXPECT_EQ(r.score, score) << line;
    EXPECT_EQ(r.rootBest, rootBest) << line;
    EXPECT_EQ(r.evals, evals) << line;
    ++rows;
  }
  // Without this, a file holding only comments and blank lines would pass with nothing compared.
  EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace zanthe
