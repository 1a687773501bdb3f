// The instructions shipped with the game, laid out for the viewer's pages of twenty lines: each
// page ends in its "PAGE n OF m" line, starts with a section or a whole paragraph, and the
// contents on the first page point at the pages where the sections begin.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "interface/help_viewer.h"
#include "platform/platform.h"
#include "support/game_fixture.h"

namespace zanthe {
namespace {

constexpr size_t kPageLines = 20;

std::vector<std::string> ShippedLines() {
  std::ifstream in(std::string(ZANTHE_SOURCE_DIR) + "/VORLIN.DOC", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The last line of page n of m, centred in the 80 columns.
std::string Footer(size_t n, size_t m) {
  char text[96];
  std::snprintf(text, sizeof text, "PAGE %zu OF %zu   %s   ESC: BACK TO THE GAME", n, m,
                n < m ? "ANY KEY: NEXT PAGE" : "ANY KEY: FIRST PAGE");
  const std::string footer = text;
  return std::string((80 - footer.size()) / 2, ' ') + footer;
}

bool Blank(const std::string& line) {
  return line.find_first_not_of(' ') == std::string::npos;
}

// A section heading is a line underlined by as many dashes on the next line.
bool IsHeading(const std::vector<std::string>& lines, size_t i) {
  return i + 1 < lines.size() && !Blank(lines[i]) &&
         lines[i + 1] == std::string(lines[i].size(), '-');
}

TEST(HelpTextTest, EveryPageEndsInItsFooterAndStartsWithASectionOrAWholeParagraph) {
  const std::vector<std::string> lines = ShippedLines();
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(lines.size() % kPageLines, 0u) << "the last page is not filled up to its footer";
  const size_t pages = lines.size() / kPageLines;
  for (size_t n = 1; n <= pages; ++n) {
    const size_t first = (n - 1) * kPageLines;
    const size_t last = first + kPageLines - 1;
    EXPECT_EQ(lines[last], Footer(n, pages)) << "page " << n;
    // A blank line above the footer: no paragraph runs on into the next page.
    EXPECT_TRUE(Blank(lines[last - 1])) << "page " << n << ": " << lines[last - 1];
    // The page starts at the left margin (not inside a table, whose rows are indented).
    EXPECT_FALSE(Blank(lines[first])) << "page " << n;
    EXPECT_NE(lines[first][0], ' ') << "page " << n << ": " << lines[first];
    // The last text of a page is not a table's introduction cut off from its rows.
    size_t end = last - 1;
    while (end > first && Blank(lines[end])) --end;
    EXPECT_NE(lines[end].back(), ':') << "page " << n << ": " << lines[end];
    for (size_t i = first; i < last; ++i)
      EXPECT_EQ(lines[i].find("PAGE " + std::to_string(n) + " OF"), std::string::npos)
          << "line " << i + 1 << " looks like a footer";
  }
}

TEST(HelpTextTest, TheContentsNameEverySectionAndThePageItStartsOn) {
  const std::vector<std::string> lines = ShippedLines();
  ASSERT_GE(lines.size(), kPageLines);
  // Contents lines on the first page: "  TITLE ..... PAGE k".
  std::map<std::string, size_t> contents;
  for (size_t i = 0; i + 1 < kPageLines; ++i) {
    const std::string& line = lines[i];
    const size_t dots = line.find(" ..");
    const size_t page = line.rfind(" PAGE ");
    if (dots == std::string::npos || page == std::string::npos) continue;
    const std::string title = line.substr(2, dots - 2);
    contents[title] = std::stoul(line.substr(page + 6));
  }
  ASSERT_FALSE(contents.empty());
  size_t headings = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!IsHeading(lines, i)) continue;
    ++headings;
    const auto entry = contents.find(lines[i]);
    ASSERT_NE(entry, contents.end()) << lines[i] << " is not in the contents";
    EXPECT_EQ(i / kPageLines + 1, entry->second) << lines[i];
    EXPECT_EQ(i % kPageLines, 0u) << lines[i] << " does not begin its page";
  }
  EXPECT_EQ(headings, contents.size()) << "a contents line names no section";
}

TEST(HelpTextTest, AllTextIsUpperCase) {
  for (const std::string& line : ShippedLines())
    for (const char ch : line) EXPECT_FALSE(ch >= 'a' && ch <= 'z') << line;
}

// What a player sees and is not told elsewhere is explained.
TEST(HelpTextTest, TheScreenFiguresAndTheWaysOutAreExplained) {
  std::string text;
  for (const std::string& line : ShippedLines()) text += line + "\n";
  for (const char* topic :
       {"EVALS:", "BEST MOVE (L): R,C (G)", "2,3 (50)", "29000", "THE PAUSE", "CTRL-C",
        "CLOSING THE TERMINAL", "COUNTS AS A TIE", "DIAMOND", "LEVEL 9", "6 BY 6"})
    EXPECT_NE(text.find(topic), std::string::npos) << topic;
}

class ShippedHelpTest : public testing::GameFixture {
 protected:
  // The current directory of the test is empty: the copy in the source tree is the one read.
  void SetUp() override { SetHelpDirectories(nullptr, ZANTHE_SOURCE_DIR); }
  void TearDown() override { SetHelpDirectories(ZANTHE_DATA_DIR, ZANTHE_SOURCE_DIR); }
};

// In the viewer every page shows its footer on the window's last text row, the pages come in
// order, and after the last one the first comes again.
TEST_F(ShippedHelpTest, TheViewerShowsEachFooterOnTheLastRowOfItsPage) {
  const size_t pages = ShippedLines().size() / kPageLines;
  ASSERT_GE(pages, 2u);
  NewGame(4, 5);
  using H = ScriptedHost;
  const std::string firstLine = ShippedLines()[0];
  for (size_t n = 1; n <= pages; ++n) host->OnText(21, 1, Footer(n, pages), {H::Key(' ')});
  host->OnText(2, 1, firstLine, {}).OnText(21, 1, Footer(1, pages), {H::Key(27)});
  bool ready = false;
  try {
    ShowHelp(ready);
  } catch (const ScriptedExit&) {
    FAIL() << "the viewer did not return\n" << host->Dump();
  }
  EXPECT_TRUE(host->ScriptDone()) << host->Dump();
}

}  // namespace
}  // namespace zanthe
