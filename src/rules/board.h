// The board model shared by every subsystem: sides, square codes, the 7 x 7 board grid with its
// piece counters, placement queues, moves, the start-up tables and the small shared functions.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text.h"

namespace zanthe {

inline constexpr int kWhite = 1;
inline constexpr int kBlack = 2;
inline constexpr int kKbd = 1;
inline constexpr int kCmp = 2;
inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;
inline constexpr int16_t kEmptyCode = 0;
inline constexpr int16_t kPieceCode = 1;
inline constexpr int16_t kWinScore = 32767;
inline constexpr int kMaxN = 6;
inline constexpr int kMaxStoneLimit = 17;
inline constexpr int kMaxMoves = 36;
inline constexpr int kPlies = 12;  // plies 0..11

inline int Opponent(int side) {
  return 3 - side;
}

// Adds one to a 16-bit counter that stops at 32767 instead of wrapping.
inline void CountUp(int16_t& counter) {
  if (counter < 32767) ++counter;
}

// Rows and columns 0..6; squares [1..N][1..N]; [0][1] and [0][2] count WHITE's and BLACK's
// pieces on the board; every other cell is 0.
struct Board {
  int16_t cell[7][7] = {};
  bool operator==(const Board&) const = default;
};

// A side's pieces in the order placed: e[0][0] is the count, entry j >= 1 holds the row in
// e[j][1] and the column in e[j][2]; entry 1 is the oldest piece.
struct PlacementQueue {
  int16_t e[kMaxStoneLimit + 1][3] = {};
  bool operator==(const PlacementQueue&) const = default;
};

struct Move {
  int16_t kind = 0;  // 1 = place; 0 or less in bestMove: nothing chosen
  int16_t row = 0;
  int16_t col = 0;
  int16_t score = 0;
  bool operator==(const Move&) const = default;
};

struct MoveList {
  Move m[kMaxMoves + 1];  // m[0].kind holds the count
  int Count() const { return m[0].kind; }
};

extern int16_t LineScores[7];
extern const char* CoordinateLabels[21];
void ReadTables();

// ---- Shared functions -------------------------------------------------------------------------
int RandomInt(int n);
bool OwnedBy(int side, int code);
bool RowOnBoard(int r);
bool ColOnBoard(int c);
bool OnBoard(int r, int c);
bool IsComputer(int side);
bool BothComputer();
int DisplayRow(int r);
int DisplayCol(int c);
int SquareTop(int k);
int SquareLeft(int k);
Text<24> NumberText(double x);
char DigitChar(int n);
int CentreColumn(std::string_view text);
bool IsLowerLetter(std::string_view text);
bool IsUpperLetter(std::string_view text);
Text<2> ToUpperLetter(std::string_view text);
bool LabelInRange(std::string_view text, int i, int j);
int ForegroundOfAttribute(int a);
int BackgroundOfAttribute(int a);
// Lowest and highest allowed piece limit for a board of n rows.
int LowestStoneLimit(int n);
int HighestStoneLimit(int n);

}  // namespace zanthe
