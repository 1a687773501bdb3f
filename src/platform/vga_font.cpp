#include "platform/vga_font.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/cp437.h"
#include "platform/files_not_stored.h"

namespace zanthe {
namespace {

// The code points still wanted, by character, and where their glyphs go.
struct Wanted {
  char32_t codePoint[256];
  VgaFont* font;
  int fileIndex;
  void Take(char32_t glyphCodePoint, const uint8_t* rows) {
    for (int ch = 0; ch < 256; ++ch) {
      if (codePoint[ch] != glyphCodePoint || font->source[ch] >= 0) continue;
      std::memcpy(font->rows[ch], rows, kGlyphHeight);
      font->source[ch] = fileIndex;
    }
  }
};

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

uint32_t Little32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Version 1: a 4-byte header, 256 or 512 glyphs of `charsize` rows 8 pixels wide, then (when
// the mode says so) per glyph a list of 16-bit code points, sequences after FFFE, ended by FFFF.
bool ReadPsf1(const std::vector<uint8_t>& d, Wanted& wanted) {
  if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04) return false;
  const int mode = d[2];
  const int height = d[3];
  const size_t count = (mode & 1) != 0 ? 512 : 256;
  if (height != kGlyphHeight || (mode & 2) == 0) return false;  // 8 x 16 with a table only
  size_t at = 4 + count * kGlyphHeight;
  if (d.size() < at) return false;
  for (size_t glyph = 0; glyph < count && at + 1 < d.size(); ++glyph) {
    bool inSequence = false;
    while (at + 1 < d.size()) {
      const auto value = static_cast<char32_t>(d[at] | (d[at + 1] << 8));
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) inSequence = true;
      if (!inSequence) wanted.Take(value, &d[4 + glyph * kGlyphHeight]);
    }
  }
  return true;
}

// Decodes one UTF-8 character at d[at]; returns its length (0 for an invalid byte).
int DecodeUtf8(const std::vector<uint8_t>& d, size_t at, char32_t& out) {
  const uint8_t lead = d[at];
  size_t length = 0;
  if (lead < 0x80) {
    out = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    out = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    out = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    out = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > d.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((d[at + i] & 0xC0) != 0x80) return 0;
    out = (out << 6) | (d[at + i] & 0x3F);
  }
  return static_cast<int>(length);
}

// Version 2: a 32-byte header with the glyph count, size and dimensions, the glyphs, then per
// glyph UTF-8 characters, sequences after FE, ended by FF.
bool ReadPsf2(const std::vector<uint8_t>& d, Wanted& wanted) {
  if (d.size() < 32 || Little32(d.data()) != 0x864AB572u) return false;
  const uint32_t headerSize = Little32(&d[8]);
  const uint32_t flags = Little32(&d[12]);
  const uint32_t count = Little32(&d[16]);
  const uint32_t bytesPerGlyph = Little32(&d[20]);
  const uint32_t height = Little32(&d[24]);
  const uint32_t width = Little32(&d[28]);
  if (width != kGlyphWidth || height != kGlyphHeight || bytesPerGlyph != kGlyphHeight) return false;
  if ((flags & 1) == 0 || count > 65536) return false;
  size_t at = static_cast<size_t>(headerSize) + static_cast<size_t>(count) * bytesPerGlyph;
  if (headerSize < 32 || d.size() < at) return false;
  for (uint32_t glyph = 0; glyph < count && at < d.size(); ++glyph) {
    bool inSequence = false;
    while (at < d.size()) {
      const uint8_t b = d[at];
      if (b == 0xFF) {
        ++at;
        break;
      }
      if (b == 0xFE) {
        inSequence = true;
        ++at;
        continue;
      }
      char32_t codePoint = 0;
      const int length = DecodeUtf8(d, at, codePoint);
      at += length > 0 ? static_cast<size_t>(length) : 1;
      if (length > 0 && !inSequence) wanted.Take(codePoint, &d[headerSize + glyph * bytesPerGlyph]);
    }
  }
  return true;
}

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One glyph a line: the code point in hexadecimal, a colon, then the rows in hexadecimal, 32
// digits for an 8 x 16 glyph (64 for the wide ones, which a text cell cannot show).
bool ReadHex(const std::vector<uint8_t>& d, Wanted& wanted) {
  size_t at = 0;
  int glyphs = 0;
  while (at < d.size()) {
    size_t end = at;
    while (end < d.size() && d[end] != '\n') ++end;
    std::string_view line(reinterpret_cast<const char*>(&d[at]), end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 8) {
      if (line.empty()) continue;
      return false;  // not a font of this form
    }
    char32_t codePoint = 0;
    for (size_t i = 0; i < colon; ++i) {
      const int digit = HexDigit(static_cast<uint8_t>(line[i]));
      if (digit < 0) return false;
      codePoint = codePoint * 16 + static_cast<char32_t>(digit);
    }
    const std::string_view digits = line.substr(colon + 1);
    if (digits.size() != size_t{2} * kGlyphHeight) continue;
    uint8_t rows[kGlyphHeight];
    bool valid = true;
    for (int y = 0; y < kGlyphHeight; ++y) {
      const size_t digit = 2 * static_cast<size_t>(y);
      const int high = HexDigit(static_cast<uint8_t>(digits[digit]));
      const int low = HexDigit(static_cast<uint8_t>(digits[digit + 1]));
      valid = valid && high >= 0 && low >= 0;
      rows[y] = static_cast<uint8_t>(high * 16 + low);
    }
    if (!valid) return false;
    ++glyphs;
    wanted.Take(codePoint, rows);
  }
  return glyphs > 0;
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
  font = VgaFont{};
  Wanted wanted{};
  wanted.font = &font;
  for (int ch = 0; ch < 256; ++ch) {
    font.source[ch] = -1;
    wanted.codePoint[ch] = Cp437ToUnicode(static_cast<uint8_t>(ch));
  }
  // The blanks of the PC stay blank whatever a font draws for their code points.
  for (const int blank : {0, 32, 255}) wanted.codePoint[blank] = 0xFFFFFFFF;

  bool anyRead = false;
  std::vector<uint8_t> data;
  for (size_t i = 0; i < paths.size(); ++i) {
    const char* why = nullptr;
    const FontFile file = ReadWhole(paths[i], data, why);
    if (file == FontFile::kRefused) LogLine("zanthe: font %s skipped: %s", paths[i].c_str(), why);
    if (file != FontFile::kRead) continue;
    wanted.fileIndex = static_cast<int>(i);
    if (ReadPsf1(data, wanted) || ReadPsf2(data, wanted) || ReadHex(data, wanted)) anyRead = true;
  }
  if (anyRead) return true;
  error = "no font for the window could be read (looked for";
  for (size_t i = 0; i < paths.size(); ++i) error += (i == 0 ? " " : ", ") + paths[i];
  error += "); install the console-setup-linux or unifont package, or set ZANTHE_FONTS";
  return false;
}

}  // namespace zanthe
