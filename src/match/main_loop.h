// The spine: start-up, the match loop, the move loop, turns, the end of a game and the exit.
#pragma once

#include <string_view>

#include "platform/host.h"
#include "rules/board.h"

namespace zanthe {

// Runs the game on the bound host; leaves only through ProgramExit.
[[noreturn]] void Main(const Host& host, std::string_view commandLine);
void TakeTurn(Board& board, bool& quitNow);
void ClearBoardForNewGame();
// Counts the ended game in the match tally, once.
void CountResult();
// The palette entries for a colour or a monochrome screen (from ctx.settings.colourDisplay).
void FillPalette();
// The orderly exit: the game in progress is stored, then the tally and the settings.
[[noreturn]] void ProgramExit();

}  // namespace zanthe
