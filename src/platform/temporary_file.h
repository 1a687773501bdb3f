// The temporary file being written at the moment, so that an exit forced by a signal can remove
// it: the file is renamed over its target when whole, and must never be left half-written.
#pragma once

namespace zanthe {

// `name` is being written; it stays valid until forgotten.
void NoteTemporaryFile(const char* name);
// `name` took its final name or was removed.
void ForgetTemporaryFile(const char* name);
// Removes the file being written, if any. Async-signal-safe.
void RemoveTemporaryFileNow();

// A temporary file is named after its final name, a dot, and this many of these characters,
// chosen at random.
inline constexpr int kTemporarySuffixLength = 6;
inline constexpr char kTemporarySuffixCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Whether `entry` is a name a temporary file of `finalName` can have.
bool IsTemporaryNameOf(const char* entry, const char* finalName);
// Removes what saves ended by SIGKILL or a crash left behind: in the current directory, the
// temporary files of the `count` final names that are regular files (links are never followed)
// last written more than `seconds` ago. Each one removed is logged.
void RemoveStaleTemporaryFiles(const char* const* finalNames, int count, int seconds);

}  // namespace zanthe
