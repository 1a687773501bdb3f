// UTF-8 decoding as the hosts read it: whole characters of every length, and broken ones that
// must take exactly the bytes up to the break, so that what follows is read afresh; encoding at
// the edges of each length, read back by the decoder.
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

TEST(Utf8Test, EncodesEachLengthUpToItsEdgeAndDecodesBack) {
  struct Case {
    char32_t codePoint;
    std::string bytes;
  };
  const Case cases[] = {
      {U'A', "A"},
      {0x7F, "\x7F"},            // the last of one byte
      {0x80, "\xC2\x80"},        // the first of two
      {0xE9, "\xC3\xA9"},        // é
      {0x7FF, "\xDF\xBF"},       // the last of two
      {0x800, "\xE0\xA0\x80"},   // the first of three
      {0x2302, "\xE2\x8C\x82"},  // the house of code page 437
      {0xFFFD, "\xEF\xBF\xBD"},  // the top of the plane in use
  };
  for (const Case& c : cases) {
    char out[4] = {};
    const int length = EncodeUtf8(c.codePoint, out);
    EXPECT_EQ(std::string(out, static_cast<size_t>(length)), c.bytes)
        << std::hex << static_cast<uint32_t>(c.codePoint);
    const Utf8Char back = DecodeUtf8(reinterpret_cast<const uint8_t*>(out), 4);
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.codePoint, c.codePoint);
    EXPECT_EQ(back.length, length);
  }
}

}  // namespace
}  // namespace zanthe
