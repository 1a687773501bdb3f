#include "platform/pixel_files/font_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/files_not_stored.h"

namespace zanthe {
namespace {

// No font comes near this size (the largest, a hexadecimal font of every plane, is a few
// megabytes): a larger file, or one that unpacks to more, is refused without reading it through.
constexpr size_t kFontSizeLimit = size_t{32} << 20;

enum class FontFile : uint8_t { kRead, kMissing, kRefused };

// The whole file, through zlib so that gzip-compressed and plain files read alike. It is opened
// without blocking and read only when the descriptor is a regular file of a font's size: a FIFO
// would wait for a writer for ever, a device or a directory never ends or never reads. `why`
// says why a file that is there was refused.
FontFile ReadWhole(const std::string& path, std::vector<uint8_t>& out, const char*& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FontFile::kMissing;
    why = std::strerror(errno);
    return FontFile::kRefused;
  }
  // Checked on the descriptor itself, so nothing can be swapped in between check and use.
  struct stat info {};
  why = nullptr;
  if (fstat(fd, &info) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    why = "it is a directory";
  } else if (!S_ISREG(info.st_mode)) {
    why = "it is not a regular file";
  } else if (static_cast<uint64_t>(info.st_size) > kFontSizeLimit) {
    why = "it is larger than any font";
  }
  gzFile file = why == nullptr ? gzdopen(fd, "rb") : nullptr;
  if (file == nullptr) {
    if (why == nullptr) why = "it cannot be read";
    close(fd);
    return FontFile::kRefused;
  }
  out.clear();
  uint8_t buffer[65536];
  for (;;) {
    const int n = gzread(file, buffer, sizeof buffer);
    if (n < 0) why = "it cannot be read";
    if (n > 0 && out.size() + static_cast<size_t>(n) > kFontSizeLimit) {
      why = "it unpacks to more than any font";
    }
    if (n <= 0 || why != nullptr) break;
    out.insert(out.end(), buffer, buffer + n);
  }
  gzclose(file);  // closes the descriptor too
  return why == nullptr ? FontFile::kRead : FontFile::kRefused;
}

}  // namespace

std::vector<std::string> DefaultFontPaths() {
  return {"/usr/share/consolefonts/Uni2-VGA16.psf.gz", "/usr/share/consolefonts/Uni1-VGA16.psf.gz",
          "/usr/share/unifont/unifont.hex"};
}

std::vector<std::string> FontPaths() {
  const char* list = std::getenv("ZANTHE_FONTS");
  if (list == nullptr || list[0] == '\0') return DefaultFontPaths();
  std::vector<std::string> paths;
  std::string_view rest(list);
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view item = rest.substr(0, colon);
    if (!item.empty()) paths.emplace_back(item);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return paths;
}

bool LoadVgaFont(const std::vector<std::string>& paths, VgaFont& font, std::string& error) {
  ClearVgaFont(font);
  bool anyRead = false;
  std::vector<uint8_t> data;
  for (size_t i = 0; i < paths.size(); ++i) {
    const char* why = nullptr;
    const FontFile file = ReadWhole(paths[i], data, why);
    if (file == FontFile::kRefused) LogLine("zanthe: font %s skipped: %s", paths[i].c_str(), why);
    if (file != FontFile::kRead) continue;
    if (TakeGlyphs(data.data(), data.size(), static_cast<int>(i), font)) anyRead = true;
  }
  if (anyRead) return true;
  error = "no font for the window could be read (looked for";
  for (size_t i = 0; i < paths.size(); ++i) error += (i == 0 ? " " : ", ") + paths[i];
  error += "); install the console-setup-linux or unifont package, or set ZANTHE_FONTS";
  return false;
}

}  // namespace zanthe
