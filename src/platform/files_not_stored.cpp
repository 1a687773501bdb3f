/*
 * Keeps a small in-memory list of files whose storing failed, one entry per name, beside a running
 * log on standard error. A failure adds or updates an entry and logs it, a later success removes
 * the entry, and what remains can be counted or printed.
 */
#include "platform/files_not_stored.h"

#include <cstdarg>
#include <cstring>
#include <ctime>

#include "platform/platform_state.h"
#include "platform/text.h"

namespace zanthe {

namespace {

// A file's name and the system's words for why it was not stored, cut to these lengths.
constexpr int kReasonLength = 96;
using FileName = Text<64>;
using Reason = Text<kReasonLength>;
struct NotStored {
  FileName name;
  Reason reason;
};

constexpr int kMaxEntries = 8;
// The files not stored, in the order their failures came.
struct NotStoredList {
  NotStored entries[kMaxEntries];
  int count = 0;
};
NotStoredList notStored;

NotStored* Find(const char* name) {
  for (int i = 0; i < notStored.count; ++i)
    if (notStored.entries[i].name == name) return &notStored.entries[i];
  return nullptr;
}

}  // namespace

void LogLine(const char* format, ...) {
  char stamp[32] = {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Without a local time the stamp stays empty and the line is logged undated.
  if (localtime_r(&now, &local) != nullptr)
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::fprintf(stderr, "%s%s\n", stamp, text);
  std::fflush(stderr);
}

void NoteNotStored(const char* name, const char* reason) {
  NotStored* entry = Find(name);
  if (entry == nullptr) {
    if (notStored.count == kMaxEntries) return;
    entry = &notStored.entries[notStored.count++];
    entry->name = FileName(name);
  } else if (entry->reason == reason) {
    return;  // said already
  }
  entry->reason = Reason(reason);
  LogLine("zanthe: could not store %s: %s", name, reason);
}

void NoteStored(const char* name) {
  // Called before the lookup, so the host hears of a stored file even when it had not failed
  // before.
  if (plat.host.fileStored != nullptr) plat.host.fileStored(name);
  // The last entry moves into the freed place, which keeps the used entries at 0 to count - 1.
  NotStored* entry = Find(name);
  if (entry == nullptr) return;
  *entry = notStored.entries[--notStored.count];
}

int FilesNotStored() {
  return notStored.count;
}

bool PrintFilesNotStored(std::FILE* out) {
  for (int i = 0; i < notStored.count; ++i) {
    const NotStored& e = notStored.entries[i];
    // The explicit sizes bound the output, so the views need no closing zero.
    std::fprintf(out, "zanthe: could not store %.*s: %.*s\n", e.name.size(), e.name.view().data(),
                 e.reason.size(), e.reason.view().data());
  }
  std::fflush(out);
  return notStored.count > 0;
}

void ForgetFilesNotStored() {
  notStored.count = 0;
}

}  // namespace zanthe
