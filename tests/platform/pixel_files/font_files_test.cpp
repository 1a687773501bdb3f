// The VGA font: the system's console font and the hexadecimal font together give every one of
// the 256 characters, each from the first file that has it; fixture files of each form show the
// order, the forms and the files that are skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/pixel_files/font_files.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

std::vector<uint8_t> Glyph(uint8_t fill) {
  return std::vector<uint8_t>(kGlyphHeight, fill);
}

void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A version-1 font of 256 glyphs; glyph i is filled with `fills[i]` and carries `codes[i]`.
std::string Psf1(const std::vector<std::pair<uint8_t, std::vector<char32_t>>>& glyphs) {
  std::string out = {0x36, 0x04, 0x02, 16};
  for (size_t i = 0; i < 256; ++i) {
    const uint8_t fill = i < glyphs.size() ? glyphs[i].first : 0;
    for (uint8_t b : Glyph(fill)) out += static_cast<char>(b);
  }
  for (size_t i = 0; i < 256; ++i) {
    if (i < glyphs.size()) {
      for (char32_t c : glyphs[i].second) Put16(out, static_cast<uint16_t>(c));
    }
    Put16(out, 0xFFFF);
  }
  return out;
}

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

std::string Psf2(const std::vector<std::pair<uint8_t, std::vector<char32_t>>>& glyphs) {
  std::string out;
  Put32(out, 0x864AB572u);
  Put32(out, 0);   // version
  Put32(out, 32);  // header size
  Put32(out, 1);   // has a Unicode table
  Put32(out, static_cast<uint32_t>(glyphs.size()));
  Put32(out, 16);
  Put32(out, 16);
  Put32(out, 8);
  for (const auto& g : glyphs)
    for (uint8_t b : Glyph(g.first)) out += static_cast<char>(b);
  for (const auto& g : glyphs) {
    for (char32_t c : g.second) out += Utf8(c);
    out += static_cast<char>(0xFF);
  }
  return out;
}

void WriteGzip(const std::string& path, const std::string& data) {
  gzFile f = gzopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  gzwrite(f, data.data(), static_cast<unsigned>(data.size()));
  gzclose(f);
}

TEST(VgaFontTest, TheSystemFontsGiveEveryCharacterTheFacesAndTrianglesFromTheHexFont) {
  static VgaFont font;
  std::string error;
  const std::vector<std::string> paths = DefaultFontPaths();
  ASSERT_TRUE(LoadVgaFont(paths, font, error)) << error;
  const int hexFont = static_cast<int>(paths.size()) - 1;
  for (int ch = 0; ch < 256; ++ch) {
    if (ch == 0 || ch == 32 || ch == 255) {
      EXPECT_EQ(font.source[ch], -1) << ch;
      continue;
    }
    EXPECT_GE(font.source[ch], 0) << "no glyph for " << ch;
  }
  // The faces and triangles are missing from the console font; box drawing, the shade and the
  // block are its own.
  for (int ch : {1, 2, 16, 17}) EXPECT_EQ(font.source[ch], hexFont) << ch;
  for (int ch : {4, 177, 179, 196, 219, int{'A'}}) EXPECT_EQ(font.source[ch], 0) << ch;
  for (int y = 0; y < kGlyphHeight; ++y) EXPECT_EQ(font.rows[219][y], 0xFF) << "full block";
  int lit = 0;
  for (int y = 0; y < kGlyphHeight; ++y) lit += font.rows[179][y] != 0;
  EXPECT_EQ(lit, kGlyphHeight) << "the vertical line runs through the whole cell";
}

TEST(VgaFontTest, EachCharacterComesFromTheFirstFileThatHasItInAnyForm) {
  testing::TempDir dir;
  // The PSF 1 file (gzip-compressed) has A and the light shade; the PSF 2 file has A, B and the
  // face; the hexadecimal file has B, the face, the dark face (16 pixels wide, which cannot be
  // shown) and C.
  WriteGzip(dir.path() + "/one.psf.gz", Psf1({{0x11, {U'A'}}, {0x22, {0x2591}}}));
  std::ofstream(dir.path() + "/two.psf", std::ios::binary)
      << Psf2({{0x33, {U'A', U'B'}}, {0x44, {0x263A}}});
  std::ofstream(dir.path() + "/three.hex") << "0042:" << std::string(32, '5') << "\n"
                                           << "263A:" << std::string(32, '6') << "\n"
                                           << "263B:" << std::string(64, '7') << "\n"
                                           << "0043:" << std::string(32, '8') << "\n";
  static VgaFont font;
  std::string error;
  ASSERT_TRUE(LoadVgaFont({dir.path() + "/missing.psf", dir.path() + "/one.psf.gz",
                           dir.path() + "/two.psf", dir.path() + "/three.hex"},
                          font, error))
      << error;
  struct Case {
    int ch;
    int source;
    uint8_t row;
  };
  for (const Case& c : {Case{'A', 1, 0x11}, Case{176, 1, 0x22}, Case{'B', 2, 0x33},
                        Case{1, 2, 0x44}, Case{'C', 3, 0x88}, Case{2, -1, 0}, Case{'D', -1, 0}}) {
    EXPECT_EQ(font.source[c.ch], c.source) << c.ch;
    EXPECT_EQ(font.rows[c.ch][7], c.row) << c.ch;
  }
}

TEST(VgaFontTest, WithoutAnyReadableFontTheLoadFailsWithOneLineNamingTheFiles) {
  testing::TempDir dir;
  std::ofstream(dir.path() + "/notes.txt") << "not a font\n";
  std::ofstream(dir.path() + "/small.psf", std::ios::binary)
      << std::string{0x36, 0x04, 0x02, 8} + std::string(256 * 8, '\0');  // 8 x 8 glyphs
  static VgaFont font;
  std::string error;
  EXPECT_FALSE(LoadVgaFont(
      {dir.path() + "/none.psf.gz", dir.path() + "/notes.txt", dir.path() + "/small.psf"}, font,
      error));
  EXPECT_NE(error.find("none.psf.gz"), std::string::npos) << error;
  EXPECT_NE(error.find("small.psf"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Names in the list that are no font file to read: each is refused at once with one line in the
// log, and the next file of the list gives the glyphs. A FIFO must not wait for a writer, a
// device or a huge file must not be read through.
TEST(VgaFontTest, AFifoADeviceADirectoryOrAHugeFileIsRefusedAtOnceAndTheNextFontUsed) {
  testing::TempDir dir;
  const std::string good = dir.path() + "/good.psf";
  std::ofstream(good, std::ios::binary) << Psf2({{0x33, {U'A'}}});
  const std::string fifo = dir.path() + "/fifo.psf";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.path() + "/folder.psf";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string zeroLink = dir.path() + "/zero.psf";
  ASSERT_EQ(symlink("/dev/zero", zeroLink.c_str()), 0);
  const std::string huge = dir.path() + "/huge.hex";  // sparse: takes no room on the disk
  {
    const int fd = open(huge.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t{33} << 20), 0);
    close(fd);
  }
  const std::string bomb = dir.path() + "/bomb.psf.gz";  // small, but unpacks to 33 MiB
  {
    gzFile f = gzopen(bomb.c_str(), "wb1");
    ASSERT_NE(f, nullptr);
    const std::string zeros(1 << 20, '\0');
    for (int i = 0; i < 33; ++i) gzwrite(f, zeros.data(), static_cast<unsigned>(zeros.size()));
    gzclose(f);
  }
  struct Case {
    std::string path;
    std::string reason;
  };
  for (const Case& c :
       {Case{fifo, "it is not a regular file"}, Case{"/dev/zero", "it is not a regular file"},
        Case{zeroLink, "it is not a regular file"}, Case{folder, "it is a directory"},
        Case{huge, "it is larger than any font"}, Case{bomb, "it unpacks to more than any font"}}) {
    static VgaFont font;
    std::string error;
    ::testing::internal::CaptureStderr();
    std::future<bool> loaded = std::async(std::launch::async, [&] {
      return LoadVgaFont({c.path, good}, font, error);
    });
    // A load that waits on the FIFO is a failure; a writer that comes and goes lets it end.
    if (loaded.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << c.path << " held the load";
      while (loaded.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
      }
    }
    EXPECT_TRUE(loaded.get()) << c.path << ": " << error;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(font.source[int{'A'}], 1) << c.path << ": the next file's glyph";
    EXPECT_EQ(font.rows[int{'A'}][0], 0x33) << c.path;
    EXPECT_NE(said.find("zanthe: font " + c.path + " skipped: " + c.reason + "\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
  }
}

TEST(VgaFontTest, TheEnvironmentChoosesTheFontFiles) {
  setenv("ZANTHE_FONTS", "/a/one.psf::/b/two.hex", 1);
  EXPECT_EQ(FontPaths(), (std::vector<std::string>{"/a/one.psf", "/b/two.hex"}));
  unsetenv("ZANTHE_FONTS");
  EXPECT_EQ(FontPaths(), DefaultFontPaths());
}

}  // namespace
}  // namespace zanthe
