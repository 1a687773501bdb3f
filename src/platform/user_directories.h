// The game's folders in the user's own directories: the log below $XDG_STATE_HOME, the state
// files of a game started from the desktop menu below $XDG_DATA_HOME.
#pragma once

#include <cstddef>

namespace zanthe {

// Writes "$VARIABLE/zanthe" to `path`, or "$HOME/UNDER_HOME/zanthe" when the variable is unset
// or no absolute path (as the XDG base directories want). False, with `path` empty, when
// neither is there or the name does not fit.
bool GameDirectory(const char* variable, const char* underHome, char* path, size_t size);
// Creates `path` and every missing folder above it, each readable by the user only (0700).
// False, with errno set, when `path` is not a directory afterwards.
bool MakeDirectories(const char* path);

// The folder of the state files of a game started from the desktop menu:
// $XDG_DATA_HOME/zanthe, by default ~/.local/share/zanthe.
bool DataDirectory(char* path, size_t size);

}  // namespace zanthe
