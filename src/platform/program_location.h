// Where the running program's own files are: the data directory of an installation found from
// the program's executable, so that an installation moved as a whole still finds its data.
#pragma once

namespace zanthe {

// "<directory of the executable>/../share/zanthe" (in the Debian package's layout
// "../share/games/zanthe", from /usr/games), or "" when the executable cannot be found.
const char* DataDirectoryBesideProgram();

}  // namespace zanthe
