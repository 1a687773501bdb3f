// The log file that standard error goes to while the terminal host owns the terminal.
#pragma once

#include <cstddef>

namespace zanthe {

// Opens the log for appending: $XDG_STATE_HOME/zanthe/zanthe.log, else
// ~/.local/state/zanthe/zanthe.log (its missing folders made), else /tmp/zanthe-UID.log (not
// through a link), else /dev/null. `path` receives the name of the file opened. The descriptor
// (close-on-exec), or -1.
int OpenLogFile(char* path, size_t size);

}  // namespace zanthe
