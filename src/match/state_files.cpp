// The state files. Until they are built the program starts afresh every time.
#include "match/state_files.h"

namespace zanthe {

void LoadSettings() {}
void SaveSettings() {}
void LoadScores() {}
void SaveScores() {}
void LoadSavedGame() {}
void SaveGame() {}
void DeleteSavedGame() {}

}  // namespace zanthe
