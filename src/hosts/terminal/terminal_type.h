// Whether the terminal named by TERM can show the game, decided from its terminfo entry alone,
// before anything is sent to the terminal.
#pragma once

#include <string>

namespace zanthe {

// False, with the reason in `error` (one line naming TERM, without the program's name), when
// the type is unknown or it cannot place the cursor.
bool TerminalTypeUsable(std::string& error);

}  // namespace zanthe
