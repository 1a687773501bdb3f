// VORLIN.SET (settings), VORLIN.SCR (match tally) and VORLIN.TMP (an interrupted game).
#pragma once

#include "platform/text_file.h"

namespace zanthe {

void LoadSettings();
void SaveSettings();
void LoadScores();
void SaveScores();
void LoadSavedGame();
void SaveGame();
void DeleteSavedGame();

// The readers behind the loaders, on a file already open (tests and the fuzz target use them).
void ReadSettings(TextFile& f);
void ReadScores(TextFile& f);
// Adopts the saved game only when the whole file was read and every value passed its check;
// returns whether it did.
bool ReadSavedGame(TextFile& f);

}  // namespace zanthe
