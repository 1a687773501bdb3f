// The vocabulary every layer of the game shares: sides, player types, square codes, the board
// grid with its piece counters, placement queues, moves and move lists, and the palette.
#pragma once

#include <cstdint>

namespace zanthe {

// The two sides; arrays indexed by side have a slot 0 that names no side.
enum Side : int16_t { kNoSide = 0, kWhite = 1, kBlack = 2 };
inline constexpr Side Opponent(int side) {
  return static_cast<Side>(kWhite + kBlack - side);
}

// Who plays a side: the keyboard or the computer.
enum PlayerType : int16_t { kKbd = 1, kCmp = 2 };
inline constexpr PlayerType OtherPlayerType(int type) {
  return type == kCmp ? kKbd : kCmp;
}

inline constexpr int16_t kEmptyCode = 0;
inline constexpr int16_t kPieceCode = 1;
inline constexpr int16_t kWinScore = 32767;
inline constexpr int16_t kCounterMax = 32767;
inline constexpr int kMinN = 3;
inline constexpr int kMaxN = 6;
inline constexpr int kGridSize = kMaxN + 1;  // rows and columns 0..6 of a board grid
inline constexpr int kMaxPieceLimit = 17;
inline constexpr int kMaxMoves = 36;
inline constexpr int kPlies = 12;    // plies 0..11
inline constexpr int kMaxLevel = 9;  // the highest difficulty level
inline constexpr int kHistorySlots = 10;

// Adds one to a 16-bit counter that stops at 32767 instead of wrapping.
inline void CountUp(int16_t& counter) {
  if (counter < kCounterMax) ++counter;
}

// Rows and columns 0..6; squares [1..N][1..N]; [0][1] and [0][2] count WHITE's and BLACK's
// pieces on the board; every other cell is 0.
struct Board {
  int16_t cell[kGridSize][kGridSize] = {};
  bool operator==(const Board&) const = default;
};

// A square of the board by row and column (0, 0 for none).
struct Square {
  int16_t row = 0;
  int16_t col = 0;
  bool operator==(const Square&) const = default;
};

// A side's pieces in the order placed: entries 1..count, entry 1 the oldest piece.
struct PlacementQueue {
  int16_t count = 0;
  Square entry[kMaxPieceLimit + 1];  // entry[0] is never used
  bool operator==(const PlacementQueue&) const = default;
};

// A move's kind: placing a piece is the only one; a kind of 0 (or less) names no move.
inline constexpr int16_t kNoMove = 0;
inline constexpr int16_t kPlacement = 1;

struct Move {
  int16_t kind = kNoMove;
  int16_t row = 0;
  int16_t col = 0;
  int16_t score = 0;  // the computer's value of a chosen move; 0 in move lists
  bool operator==(const Move&) const = default;
  bool IsPlacement() const { return kind > kNoMove; }
};

// The placement on (row, col).
inline constexpr Move Placement(int row, int col, int score = 0) {
  return Move{kPlacement, static_cast<int16_t>(row), static_cast<int16_t>(col),
              static_cast<int16_t>(score)};
}

struct MoveList {
  int16_t count = 0;
  Move m[kMaxMoves + 1];  // m[1..count]
  int Count() const { return count; }
};

// Text-mode colours by number, for the few places that draw in fixed colours rather than the
// palette's (the exit, the title, the help viewer, the quit box).
namespace text_colour {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kGrey = 7;  // plain white
inline constexpr int kYellow = 14;
inline constexpr int kBrightWhite = 15;
}  // namespace text_colour

// A shaded block of code page 437: the light squares of a monochrome board, the quit box.
inline constexpr uint8_t kShadeChar = 177;

// The text-mode colours the game draws with: one table for a colour screen, one for a
// monochrome one, where every colour but black and blue shows as white.
struct Palette {
  int16_t black;
  int16_t blue;
  int16_t green;
  int16_t cyan;
  int16_t red;
  int16_t magenta;
  int16_t brown;
  int16_t white;
  int16_t bright;  // added to a colour 0..7: its bright form
  int16_t prompt;  // the questions of the set-up
};
inline constexpr Palette kColourPalette{0, 1, 2, 3, 4, 5, 6, 7, 8, 14};
inline constexpr Palette kMonoPalette{0, 1, 7, 7, 7, 7, 7, 7, 8, 15};
// Added to a foreground colour: the text blinks.
inline constexpr int kBlink = 16;
inline constexpr int kBrightBlinkingWhite = text_colour::kBrightWhite + kBlink;

// A side's colour (and the neutral colour) is one of 2..7.
inline constexpr int kFirstSideColour = 2;
inline constexpr int kLastSideColour = 7;

// The move delay, in seconds, and its step on the cursor keys.
inline constexpr float kMinMoveDelay = 0.1f;
inline constexpr float kMaxMoveDelay = 9.9f;
inline constexpr float kMoveDelayStep = 0.1f;

// The label of each player type in the status lines.
inline constexpr const char* kPlayerTypeLabels[3] = {"", "KBD", "CMP"};

}  // namespace zanthe
