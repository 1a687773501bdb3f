// The files the program could not store. Each failure is written to the log when it happens;
// after the terminal has been given back at exit the host prints one line per file, and the
// program then ends with status 1.
#pragma once

#include <cstdio>

namespace zanthe {

// Writes one line to the log (standard error while a host owns the terminal), starting with the
// date and time.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// `name` could not be stored because of `reason`. Logged the first time for each file (and when
// the reason changes); the last reason for each file is kept for the exit.
void NoteNotStored(const char* name, const char* reason);
// The file was stored (written, or deleted) as the game wanted: the host is told, and the file
// is no longer reported.
void NoteStored(const char* name);
int FilesNotStored();
// Prints "zanthe: could not store NAME: REASON" for each file to `out`; true when there was any.
bool PrintFilesNotStored(std::FILE* out);
void ForgetFilesNotStored();

}  // namespace zanthe
