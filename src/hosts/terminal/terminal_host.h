// The host that shows the game in a terminal: ncurses for output, its own input parser on
// fd 0, the 80 x 25 screen centred in the terminal, stderr sent to a log file meanwhile.
// The terminal's own keys never reach the game: Ctrl-L repaints, Ctrl-Z suspends (the terminal
// given back as it was found, taken again on continue). SIGINT, SIGTERM, SIGQUIT and SIGHUP
// ask the game to leave in order; the process then ends by that signal.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/terminal/terminal_colours.h"  // the colour mapping the host draws with
#include "platform/host.h"

namespace zanthe {

// Takes over the terminal and fills `out`. False, with a message in `error` and the terminal
// untouched, when standard input or output is not a terminal, the terminal type is unknown or
// it cannot place the cursor. The message does not name the program. With `windowCanStart`, the
// notice of a terminal too small says that the window shows the game at its size.
bool StartTerminalHost(Host& out, std::string& error, bool windowCanStart = false);
// Gives the terminal back as it was found (modes, screen, mouse reporting, stderr; the screen
// cleared where the terminal has no second screen). Safe to call more than once; the host's exit
// calls it too.
void StopTerminalHost();
// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed, so that no file opened
// later takes their place. Called first thing at start.
void EnsureStandardDescriptors();

}  // namespace zanthe
