#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

namespace zanthe {
namespace {

struct Glyph {
  int ch;
  char32_t unicode;
  char ascii;
};

// Characters the game draws, a few from every part of the table, and the two blanks.
constexpr Glyph kGlyphs[] = {
    {0, U' ', ' '},   {1, U'☺', 'o'},   {2, U'☻', '@'},   {3, U'♥', '*'},        {4, U'♦', '*'},
    {7, U'•', '.'},   {13, U'♪', 'd'},  {16, U'►', '>'},  {17, U'◄', '<'},       {24, U'↑', '^'},
    {31, U'▼', 'v'},  {32, U' ', ' '},  {65, U'A', 'A'},  {126, U'~', '~'},      {127, U'⌂', '^'},
    {128, U'Ç', 'C'}, {130, U'é', 'e'}, {158, U'₧', 'P'}, {176, U'░', ':'},      {177, U'▒', '#'},
    {178, U'▓', '#'}, {179, U'│', '|'}, {186, U'║', '|'}, {191, U'┐', '+'},      {196, U'─', '-'},
    {197, U'┼', '+'}, {205, U'═', '='}, {218, U'┌', '+'}, {219, U'█', '#'},      {223, U'▀', '#'},
    {224, U'α', 'a'}, {225, U'ß', 'B'}, {227, U'π', 'p'}, {236, U'∞', '8'},      {241, U'±', '+'},
    {248, U'°', 'o'}, {251, U'√', 'v'}, {254, U'■', '#'}, {255, U'\u00A0', ' '},
};

TEST(Cp437Test, CharacteristicGlyphs) {
  for (const Glyph& g : kGlyphs) {
    SCOPED_TRACE(g.ch);
    EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(g.ch)), g.unicode);
    EXPECT_EQ(Cp437ToAscii(static_cast<uint8_t>(g.ch)), g.ascii);
  }
}

TEST(Cp437Test, EveryCharacterHasOneCellGlyphs) {
  // A glyph that is not printable or takes two cells would shift the rest of its row.
  const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  for (int ch = 0; ch < 256; ++ch) {
    SCOPED_TRACE(ch);
    const char ascii = Cp437ToAscii(static_cast<uint8_t>(ch));
    EXPECT_GE(ascii, ' ');
    EXPECT_LE(ascii, '~');
    if (utf8) {
      EXPECT_EQ(wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(ch)))), 1);
    }
  }
  std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437Test, PrintableAsciiIsItself) {
  for (int ch = 32; ch < 127; ++ch) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(ch)), static_cast<char32_t>(ch));
    EXPECT_EQ(Cp437ToAscii(static_cast<uint8_t>(ch)), static_cast<char>(ch));
  }
}

TEST(Cp437Test, TypedCharactersComeBackAsTheirCharacter) {
  // Printable ASCII and every glyph above 127 but the second blank; control characters, the
  // house of 127, the blank of 255 and what code page 437 lacks are no typed character.
  for (int ch = 32; ch < 255; ++ch) {
    if (ch == 127) continue;
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(ch))), ch);
  }
  for (const char32_t c : {U'\t', U'\x7f', U'⌂', U'\u00A0', U'€', U'☺'}) {
    EXPECT_EQ(UnicodeToCp437(c), 0) << static_cast<uint32_t>(c);
  }
}

TEST(Cp437Test, NoTwoCharactersShareAGlyph) {
  // Catches a row of the table that slipped by one place.
  for (int a = 1; a < 256; ++a) {
    for (int b = a + 1; b < 256; ++b) {
      if (a == 32 && b == 255) continue;
      ASSERT_NE(Cp437ToUnicode(static_cast<uint8_t>(a)), Cp437ToUnicode(static_cast<uint8_t>(b)))
          << a << " and " << b;
    }
  }
}

}  // namespace
}  // namespace zanthe
