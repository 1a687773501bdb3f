/*
 * Keeps one borrowed pointer, not a copy, for a signal handler to unlink.
 */
#include "platform/temporary_file.h"

#include <unistd.h>

namespace zanthe {

namespace {

const char* volatile writing = nullptr;

}  // namespace

void NoteTemporaryFile(const char* name) {
  writing = name;
}

void ForgetTemporaryFile(const char* name) {
  // Compares addresses, not text: an equal name stored elsewhere clears nothing.
  if (writing == name) writing = nullptr;
}

void RemoveTemporaryFileNow() {
  const char* name = writing;
  writing = nullptr;
  if (name != nullptr && name[0] != '\0') unlink(name);
}

}  // namespace zanthe
