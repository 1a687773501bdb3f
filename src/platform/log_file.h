// The log file that standard error goes to while a host shows the game: the terminal host's
// for as long as it owns the terminal, the window's for as long as the window is open. What the
// libraries print never reaches the screen the game was started from.
#pragma once

#include <cstddef>

namespace zanthe {

// Opens the log for appending: $XDG_STATE_HOME/zanthe/zanthe.log, else
// ~/.local/state/zanthe/zanthe.log (its missing folders made), else /tmp/zanthe-UID.log (not
// through a link), else /dev/null. `path` receives the name of the file opened. The descriptor
// (close-on-exec), or -1.
int OpenLogFile(char* path, size_t size);

// Points standard error at the log (OpenLogFile's `path` filled). The descriptor that standard
// error was before, kept close-on-exec for RestoreStandardError, or -1 when no log could be
// opened and standard error is left as it was.
int StandardErrorToLog(char* path, size_t size);
// Points standard error back at `saved` (from StandardErrorToLog) and closes it; -1 does
// nothing.
void RestoreStandardError(int saved);

}  // namespace zanthe
