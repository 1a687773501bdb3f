// The board model's small shared functions, over the types of game/types.h.
#pragma once

#include <cstdint>

#include "game/types.h"

namespace zanthe {

// The value of a run of each length 0..6 in a line score.
inline constexpr int16_t LineScores[7] = {0, 100, 150, 300, 900, 3600, 14400};

int RandomInt(int n);
bool OwnedBy(int side, int code);
bool RowOnBoard(int r);
bool ColOnBoard(int c);
bool OnBoard(int r, int c);
bool IsComputer(int side);
bool BothComputer();
// Lowest and highest allowed piece limit for a board of n rows.
int LowestPieceLimit(int n);
int HighestPieceLimit(int n);

}  // namespace zanthe
