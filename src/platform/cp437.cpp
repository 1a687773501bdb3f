/*
 * Translates code-page-437 bytes to what a terminal can show, and typed characters back to bytes.
 * Both outward functions split the byte the same way: the first 32 and 127 have their own glyphs,
 * the rest of ASCII passes through, and 128 upward indexes a table after subtracting 128. The way
 * back searches the same Unicode table, so a changed entry there alters display and typing
 * together.
 */
#include "platform/cp437.h"

namespace zanthe {
namespace {

constexpr int kLowCount = 32;         // the control characters 0..31
constexpr uint8_t kDeleteChar = 127;  // DEL, which a PC shows as a house
constexpr char32_t kHouse = 0x2302;
constexpr int kFirstHigh = 128;      // 128..255: the characters beyond ASCII
constexpr int kLastTypedHigh = 254;  // 255 is the PC's second blank, never typed

// Characters 0..31 and 127 are the glyphs a PC shows for them in text mode; 32..126 are ASCII.
constexpr char32_t kLow[kLowCount] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0..7
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8..15
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16..23
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24..31
};

// Indexed by character minus 128: 196 reads entry 68, 0x2500, and kHighAscii holds '-' at the same
// place.
constexpr char32_t kHigh[kFirstHigh] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};

// ASCII look-alikes: letters without their accents, box drawing as | - = +, shades as : and #.
constexpr char kLowAscii[] = " o@****.#o#MFdd*><|!PS_|^v><L-^v";
// The extra one is the string's closing zero; a look-alike lost or added stops the build instead
// of shifting those after it.
static_assert(sizeof(kLowAscii) == kLowCount + 1);
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA"   // 128
    "EaAooouuyOUcLYPf"   // 144
    "aiounNao?--//!<>"   // 160
    ":##|++++++|+++++"   // 176
    "++++-++++++++=++"   // 192
    "+++++++++++#####"   // 208
    "aBGpSsutFOOd8fen"   // 224
    "=+><||/~o..vn2# ";  // 240
static_assert(sizeof(kHighAscii) == kFirstHigh + 1);

}  // namespace

char32_t Cp437ToUnicode(uint8_t ch) {
  if (ch < kLowCount) return kLow[ch];
  if (ch == kDeleteChar) return kHouse;
  // With 0..31 and 127 handled above, the byte equals its Unicode code point.
  if (ch < kFirstHigh) return ch;
  return kHigh[ch - kFirstHigh];
}

char Cp437ToAscii(uint8_t ch) {
  if (ch < kLowCount) return kLowAscii[ch];
  if (ch == kDeleteChar) return '^';
  if (ch < kFirstHigh) return static_cast<char>(ch);
  return kHighAscii[ch - kFirstHigh];
}

// The glyphs of 0..31 and 127 are not searched, so a typed 0x2665 gives 0 though character 3 shows
// it.
uint8_t UnicodeToCp437(char32_t c) {
  if (c >= kLowCount && c < kDeleteChar) return static_cast<uint8_t>(c);
  // A typed 0x00E9 matches entry 2 and returns 130. Stopping at 254 makes 0x00A0, the entry for
  // 255, return 0.
  for (int ch = kFirstHigh; ch <= kLastTypedHigh; ++ch) {
    if (kHigh[ch - kFirstHigh] == c) return static_cast<uint8_t>(ch);
  }
  return 0;
}

}  // namespace zanthe
