// Opening, reading and writing the three state files with their failure rules: something at a
// state file's name that cannot be read is held back (never written over nor deleted), every
// failed save is logged and kept for the report at exit.
#pragma once

#include "game/game_context.h"
#include "platform/text_file.h"

namespace zanthe {

// Opens a state file for reading; false when there is nothing to read. Something there that
// cannot be read (a directory, a FIFO, a device, no permission) is held back.
bool OpenStateFile(TextFile& f, const char* name, StateFileHold& hold);
// After the reader: a file whose reading failed is held back as well. Closes the file.
void EndStateRead(TextFile& f, const char* name, StateFileHold& hold);
// Starts writing a state file; false when it is held back or cannot be created (both noted).
bool BeginStateWrite(TextFile& f, const char* name, const StateFileHold& hold);
// Closes a written state file; notes the failure (the old file stays) or the success.
bool EndStateWrite(TextFile& f, const char* name);
// Deletes a state file unless it is held back; a failure other than "not there" is noted.
void DeleteStateFile(const char* name, const StateFileHold& hold);
// Notes a held-back file as not stored, for the report at exit.
void NoteHeldBack(const char* name, const StateFileHold& hold);

}  // namespace zanthe
