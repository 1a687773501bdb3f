/*
 * A failed read is carried forward in a hold record so that later saves respect it. Opening clears
 * the record and sets it again if the open is refused, and ending the read sets it if reading
 * broke off. Starting a write or deleting then turns away while it is set. A write that starts
 * gets its outcome noted only when it is ended.
 */
#include "match/state_file_access.h"

#include <errno.h>

#include <cstdio>

#include "platform/files_not_stored.h"
#include "platform/host.h"

namespace zanthe {

namespace {

void Hold(const char* name, StateFileHold& hold, int error) {
  hold.held = true;
  hold.error = error;
  LogLine("zanthe: %s cannot be read (%s); it is left as it is", name, FileErrorText(error));
}

}  // namespace

bool OpenStateFile(TextFile& f, const char* name, StateFileHold& hold) {
  hold = StateFileHold{};
  switch (OpenForRead(f, name, kStateLineLimit)) {
    case OpenResult::kOpened:
      return true;
    // A missing file sets no hold, so a later save may create it.
    case OpenResult::kMissing:
      return false;
    case OpenResult::kRefused:
      break;
  }
  Hold(name, hold, f.error);
  return false;
}

void EndStateRead(TextFile& f, const char* name, StateFileHold& hold) {
  if (ReadFailed(f)) Hold(name, hold, f.error);
  Close(f);
}

void NoteHeldBack(const char* name, const StateFileHold& hold) {
  if (!hold.held) return;
  char reason[kScreenCols];
  // These texts already explain themselves; other errors get a lead-in saying that the read
  // failed.
  if (hold.error == EISDIR || hold.error == kNotRegularFile) {
    std::snprintf(reason, sizeof reason, "%s", FileErrorText(hold.error));
  } else {
    std::snprintf(reason, sizeof reason, "it could not be read (%s)", FileErrorText(hold.error));
  }
  NoteNotStored(name, reason);
}

bool BeginStateWrite(TextFile& f, const char* name, const StateFileHold& hold) {
  if (hold.held) {
    NoteHeldBack(name, hold);
    return false;
  }
  if (OpenForWrite(f, name)) return true;
  NoteNotStored(name, FileErrorText(f.error));
  return false;
}

bool EndStateWrite(TextFile& f, const char* name) {
  if (Close(f)) {
    NoteStored(name);
    return true;
  }
  NoteNotStored(name, FileErrorText(f.error));
  return false;
}

void DeleteStateFile(const char* name, const StateFileHold& hold) {
  if (hold.held) {
    NoteHeldBack(name, hold);
    return;
  }
  // A file that is already gone counts as success, since nothing stale remains.
  if (DeleteFile(name) || errno == ENOENT) {
    NoteStored(name);
    return;
  }
  NoteNotStored(name, FileErrorText(errno));
}

}  // namespace zanthe
