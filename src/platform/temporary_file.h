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

}  // namespace zanthe
