// VORLIN.SET (settings), VORLIN.SCR (match tally) and VORLIN.TMP (an interrupted game).
#pragma once

#include "platform/text_file.h"

namespace zanthe {

inline constexpr const char* kSettingsFile = "VORLIN.SET";
inline constexpr const char* kScoresFile = "VORLIN.SCR";
inline constexpr const char* kSavedGameFile = "VORLIN.TMP";

void LoadSettings();
void SaveSettings();
void LoadScores();
void SaveScores();
void LoadSavedGame();
void SaveGame();
void DeleteSavedGame();
// Notes every state file that was left alone because it could not be read, for the report at
// exit.
void NoteHeldBackStateFiles();

// What a save leaves mended in the game's state. The colours follow the colour rules before the
// settings are written; the delay and the level, and the sides and counters of a stored game,
// are brought into range after they were written as they stood.
void LimitColours();
void LimitDelayAndLevel();
void MendSidesAndCounters();

// The readers behind the loaders, on a file already open (tests and the fuzz target use them).
void ReadSettings(TextFile& f);
void ReadScores(TextFile& f);
// Adopts the saved game only when the whole file was read, ends right after its last line and
// every value passed its check; returns whether it did.
bool ReadSavedGame(TextFile& f);

}  // namespace zanthe
