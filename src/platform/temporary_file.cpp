/*
 * Keeps a single pointer to the name of the file being written, so that a forced exit can unlink
 * it, and separately sweeps the current directory for leftovers, picked by name, type and age.
 */
#include "platform/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "platform/files_not_stored.h"

namespace zanthe {

namespace {

const char* volatile writing = nullptr;

}  // namespace

void NoteTemporaryFile(const char* name) {
  writing = name;
}

void ForgetTemporaryFile(const char* name) {
  // Compares addresses, not text: the caller must pass the pointer it noted, and forgetting an
  // older name leaves a newer one in place.
  if (writing == name) writing = nullptr;
}

void RemoveTemporaryFileNow() {
  const char* name = writing;
  writing = nullptr;
  if (name != nullptr && name[0] != '\0') unlink(name);
}

// For "a.dat", "a.dat.x7Kq2B" passes, but "a.dat.bak" fails: its suffix has three characters, not
// six.
bool IsTemporaryNameOf(const char* entry, const char* finalName) {
  const size_t length = std::strlen(finalName);
  if (std::strncmp(entry, finalName, length) != 0 || entry[length] != '.') return false;
  const char* suffix = entry + length + 1;
  if (std::strlen(suffix) != static_cast<size_t>(kTemporarySuffixLength)) return false;
  for (const char* c = suffix; *c != '\0'; ++c) {
    if (std::strchr(kTemporarySuffixCharacters, *c) == nullptr) return false;
  }
  return true;
}

void RemoveStaleTemporaryFiles(const char* const* finalNames, int count, int seconds) {
  DIR* directory = opendir(".");
  if (directory == nullptr) return;
  const int at = dirfd(directory);
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(directory)) {
    bool ours = false;
    for (int i = 0; i < count && !ours; ++i) ours = IsTemporaryNameOf(entry->d_name, finalNames[i]);
    if (!ours) continue;
    struct stat info {};
    if (fstatat(at, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // A recent file may still be in use by a running save; with `seconds` 60, one written exactly
    // 60 seconds ago stays.
    if (!S_ISREG(info.st_mode) || now - info.st_mtime <= seconds) continue;
    if (unlinkat(at, entry->d_name, 0) == 0) {
      LogLine("zanthe: removed %s, left by a save that did not finish", entry->d_name);
    }
  }
  closedir(directory);
}

}  // namespace zanthe
