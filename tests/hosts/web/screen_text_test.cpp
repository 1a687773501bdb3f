// The text mirror of the screen: 25 lines of 80 characters, the PC's characters as their
// Unicode equivalents and its blanks as blanks.
#include "hosts/web/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zanthe {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_EQ(start, text.size()) << "the last line ends too";
  return lines;
}

TEST(ScreenTextTest, TwentyFiveLinesOfEightyCharactersInUtf8) {
  ScreenImage image;
  const std::string title = "ZANTHE.";
  for (size_t i = 0; i < title.size(); ++i) image.cells[0][i].ch = static_cast<uint8_t>(title[i]);
  image.cells[12][39].ch = 2;    // WHITE's face
  image.cells[12][40].ch = 196;  // a horizontal line
  image.cells[24][78].ch = 0;    // the PC's blanks
  image.cells[24][79].ch = 255;
  image.cells[24][0].ch = 1;  // BLACK's face in the first cell of the last row
  char out[kScreenTextBytes];
  const int length = ScreenTextUtf8(image, out);
  const std::vector<std::string> lines = Lines(std::string(out, static_cast<size_t>(length)));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], title + std::string(73, ' '));
  EXPECT_EQ(lines[12], std::string(39, ' ') + "\u263B\u2500" + std::string(39, ' '));
  EXPECT_EQ(lines[24], "\u263A" + std::string(79, ' '));
  EXPECT_EQ(lines[1], std::string(80, ' '));
}

}  // namespace
}  // namespace zanthe
