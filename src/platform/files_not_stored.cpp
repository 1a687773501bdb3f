#include "platform/files_not_stored.h"

#include <cstdarg>
#include <cstring>
#include <ctime>

#include "platform/platform_state.h"
#include "platform/text.h"

namespace zanthe {

namespace {

struct NotStored {
  Text<64> name;
  Text<96> reason;
};

constexpr int kMaxEntries = 8;
NotStored entries[kMaxEntries];
int entryCount = 0;

NotStored* Find(const char* name) {
  for (int i = 0; i < entryCount; ++i)
    if (entries[i].name == name) return &entries[i];
  return nullptr;
}

}  // namespace

void LogLine(const char* format, ...) {
  char stamp[32] = {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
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
    if (entryCount == kMaxEntries) return;
    entry = &entries[entryCount++];
    entry->name = Text<64>(name);
  } else if (entry->reason == reason) {
    return;  // said already
  }
  entry->reason = Text<96>(reason);
  LogLine("zanthe: could not store %s: %s", name, reason);
}

void NoteStored(const char* name) {
  if (plat.host.fileStored != nullptr) plat.host.fileStored(name);
  NotStored* entry = Find(name);
  if (entry == nullptr) return;
  *entry = entries[--entryCount];
}

int FilesNotStored() {
  return entryCount;
}

bool PrintFilesNotStored(std::FILE* out) {
  for (int i = 0; i < entryCount; ++i) {
    const NotStored& e = entries[i];
    std::fprintf(out, "zanthe: could not store %.*s: %.*s\n", e.name.size(), e.name.view().data(),
                 e.reason.size(), e.reason.view().data());
  }
  std::fflush(out);
  return entryCount > 0;
}

void ForgetFilesNotStored() {
  entryCount = 0;
}

}  // namespace zanthe
