// UTF-8 decoding as the hosts read it: whole characters of every length, and broken ones that
// must take exactly the bytes up to the break, so that what follows is read afresh.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace zanthe {
namespace {

TEST(Utf8Test, DecodesWholeCharactersAndTakesBrokenOnesUpToTheBreak) {
  struct Case {
    std::string bytes;
    char32_t codePoint;
    int length;
    bool valid;
  };
  const Case cases[] = {
      {"A", U'A', 1, true},
      {"\xC3\xA9x", 0xE9, 2, true},               // é, then more text
      {"\xE2\x96\xBA", 0x25BA, 3, true},          // the triangle ►
      {"\xF0\x9F\x98\x80", 0x1F600, 4, true},     // beyond the first plane
      {"\xC0\x80", 0, 2, true},                   // an overlong NUL decodes as the font tables do
      {"\x80", kReplacementCharacter, 1, false},  // a continuation byte alone
      {"\xFF", kReplacementCharacter, 1, false},  // no character starts so
      {"\xE2\x96", kReplacementCharacter, 2, false},  // cut off by the end
      {"\xE2"
       "A",
       kReplacementCharacter, 1, false},                  // broken by the next character
      {"\xF0\x9F\xFF", kReplacementCharacter, 2, false},  // broken by a marker byte
  };
  for (const Case& c : cases) {
    const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
    const Utf8Char ch = DecodeUtf8(data, c.bytes.size());
    EXPECT_EQ(ch.codePoint, c.codePoint) << testing::PrintToString(c.bytes);
    EXPECT_EQ(ch.length, c.length) << testing::PrintToString(c.bytes);
    EXPECT_EQ(ch.valid, c.valid) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace zanthe
