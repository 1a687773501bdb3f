// The number forms of the game's files, written and read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

TEST(NumberTextTest, IntegerAndSingleForms) {
  EXPECT_EQ(IntegerText(5).view(), " 5 ");
  EXPECT_EQ(IntegerText(-1).view(), "-1 ");
  EXPECT_EQ(IntegerText(95).view(), " 95 ");
  EXPECT_EQ(SingleText(1.0f).view(), " 1 ");
  EXPECT_EQ(SingleText(0.5f).view(), " .5 ");
  EXPECT_EQ(SingleText(2.3f).view(), " 2.3 ");
  EXPECT_EQ(SingleText(9.9f).view(), " 9.9 ");
  EXPECT_EQ(SingleText(-0.5f).view(), "-.5 ");
}

TEST(TextFileTest, ZoneFormPutsItemsAtFourteenColumnSteps) {
  testing::TempDir dir;
  TextFile f;
  ASSERT_TRUE(OpenForWrite(f, "Z.TXT"));
  WriteInteger(f, 1);
  NextZone(f);
  WriteInteger(f, 2);
  NextZone(f);
  WriteSingle(f, 0.5f);
  NextZone(f);
  WriteInteger(f, 3);
  EndLine(f);
  ASSERT_TRUE(Close(f));
  std::string expected = " 1 ";
  expected += std::string(11, ' ') + " 2 " + std::string(11, ' ') + " .5 " + std::string(10, ' ') +
              " 3 \r\n";
  EXPECT_EQ(dir.Read("Z.TXT"), expected);
  EXPECT_EQ(expected.find(" 2 "), 14u);
  EXPECT_EQ(expected.find(" .5 "), 28u);
  EXPECT_EQ(expected.find(" 3 "), 42u);
}

TEST(TextFileTest, ReaderSkipsBlanksAndLineEndsAndStopsAtSeparators) {
  testing::TempDir dir;
  dir.Write("N.TXT", "  1 -2\r\n\r\n.5,3.25E1\n  -0 7\tx 9");
  TextFile f;
  ASSERT_EQ(OpenForRead(f, "N.TXT"), OpenResult::kOpened);
  double v = 0;
  double expected[] = {1, -2, 0.5, 32.5, 0, 7};
  for (double e : expected) {
    ASSERT_TRUE(ReadNumber(f, v));
    EXPECT_EQ(v, e);
  }
  EXPECT_FALSE(ReadNumber(f, v));  // "x" is not a number
  Close(f);
  TextFile missing;
  EXPECT_EQ(OpenForRead(missing, "NONE.TXT"), OpenResult::kMissing);
  EXPECT_FALSE(ReadNumber(missing, v));
}

TEST(TextFileTest, EndOfFileIsAFailure) {
  testing::TempDir dir;
  dir.Write("E.TXT", " 4 \r\n");
  TextFile f;
  ASSERT_EQ(OpenForRead(f, "E.TXT"), OpenResult::kOpened);
  double v = 0;
  EXPECT_TRUE(ReadNumber(f, v));
  EXPECT_FALSE(ReadNumber(f, v));
  Close(f);
}

TEST(TextFileTest, LinesDropTheCarriageReturnAndAreCut) {
  testing::TempDir dir;
  dir.Write("L.TXT", "one\r\ntwo\n\r\n" + std::string(300, 'x') + "\r\nlast");
  TextFile f;
  ASSERT_EQ(OpenForRead(f, "L.TXT"), OpenResult::kOpened);
  Text<256> line;
  ASSERT_TRUE(ReadLine(f, line));
  EXPECT_EQ(line.view(), "one");
  ASSERT_TRUE(ReadLine(f, line));
  EXPECT_EQ(line.view(), "two");
  ASSERT_TRUE(ReadLine(f, line));
  EXPECT_EQ(line.view(), "");
  ASSERT_TRUE(ReadLine(f, line));
  EXPECT_EQ(line.size(), 256);
  ASSERT_TRUE(ReadLine(f, line));
  EXPECT_EQ(line.view(), "last");
  EXPECT_TRUE(AtEnd(f));
  EXPECT_FALSE(ReadLine(f, line));
  Close(f);
}

TEST(TextFileTest, AFailedWriteKeepsThePreviousFile) {
  testing::TempDir dir;
  dir.Write("K.TXT", "old\r\n");
  TextFile f;
  ASSERT_TRUE(OpenForWrite(f, "K.TXT"));
  WriteText(f, "new");
  f.failed = true;  // as after a full disk
  EXPECT_FALSE(Close(f));
  EXPECT_EQ(dir.Read("K.TXT"), "old\r\n");
  ASSERT_TRUE(OpenForWrite(f, "K.TXT"));
  WriteText(f, "new");
  EndLine(f);
  EXPECT_TRUE(Close(f));
  EXPECT_EQ(dir.Read("K.TXT"), "new\r\n");
}

// Whatever sits at a name, opening it for reading returns at once, and only a regular file is
// read: a FIFO would block for ever, a device may never end.
TEST(TextFileTest, OnlyRegularFilesAreOpenedAndNothingBlocks) {
  testing::TempDir dir;
  dir.Write("PLAIN", " 1 \r\n");
  ASSERT_EQ(mkfifo("FIFO", 0600), 0);
  ASSERT_EQ(mkdir("DIR", 0700), 0);
  ASSERT_EQ(symlink("/dev/zero", "ZERO"), 0);
  ASSERT_EQ(symlink("PLAIN", "LINK"), 0);
  ASSERT_EQ(symlink("NOWHERE", "DANGLING"), 0);
  const struct {
    const char* name;
    OpenResult result;
    int error;
  } cases[] = {
      {"PLAIN", OpenResult::kOpened, 0},
      {"LINK", OpenResult::kOpened, 0},  // a link to a regular file is read through
      {"FIFO", OpenResult::kRefused, kNotRegularFile},
      {"ZERO", OpenResult::kRefused, kNotRegularFile},
      {"DIR", OpenResult::kRefused, EISDIR},
      {"MISSING", OpenResult::kMissing, ENOENT},
      {"DANGLING", OpenResult::kMissing, ENOENT},
  };
  for (const auto& c : cases) {
    TextFile f;
    EXPECT_EQ(OpenForRead(f, c.name, kStateLineLimit), c.result) << c.name;
    EXPECT_EQ(f.error, c.error) << c.name;
    double v = 0;
    EXPECT_EQ(ReadNumber(f, v), c.result == OpenResult::kOpened) << c.name;
  }
}

// A state file stops at the first NUL and at a line longer than any the game writes; a number
// the end of the file cuts is no number.
TEST(TextFileTest, StateFileDamageEndsTheReading) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    std::string text;
    int numbers;  // read before the damage
  } cases[] = {
      {"whole", " 1  2 \r\n 3 \r\n", 3},
      {"NUL inside a number", " 1  2\0zz 3 \r\n"s, 1},
      {"NUL between numbers", " 1 \0 2 \r\n"s, 1},
      {"cut inside the last number", " 1  2  3", 2},
      {"a line of 256 is allowed", std::string(252, ' ') + " 1 \r\n", 1},
      {"a number past column 256", std::string(255, ' ') + " 1 \r\n", 0},
      {"a second line too long", " 1 \r\n" + std::string(400, ' ') + " 2 \r\n", 1},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    dir.Write("S.TXT", c.text);
    TextFile f;
    ASSERT_EQ(OpenForRead(f, "S.TXT", kStateLineLimit), OpenResult::kOpened);
    int read = 0;
    for (double v = 0; ReadNumber(f, v);) ++read;
    EXPECT_EQ(read, c.numbers) << c.what;
    EXPECT_FALSE(ReadFailed(f)) << c.what;  // damage in the text, not a failure to read
  }
}

// A state file larger than any the game writes is damage from its first byte, known from its
// size alone: a sparse file of 1 GiB is not read through. Other files are read as they are.
TEST(TextFileTest, AStateFileLargerThanAnyTheGameWritesIsDamageUnread) {
  const std::string start = " 1 \r\n";
  const struct {
    const char* what;
    off_t size;
    int numbers;
  } cases[] = {
      {"as large as a state file can be", kStateFileSizeLimit, 1},
      {"a byte larger", kStateFileSizeLimit + 1, 0},
      {"1 GiB", off_t{1} << 30, 0},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    // Line ends after the number up to the size: what a state file may hold after its items.
    const off_t fill = c.size - static_cast<off_t>(start.size());
    dir.Write("S.TXT", start + std::string(static_cast<size_t>(std::min<off_t>(fill, 8192)), '\n'));
    ASSERT_EQ(truncate("S.TXT", c.size), 0);
    TextFile f;
    ASSERT_EQ(OpenForRead(f, "S.TXT", kStateLineLimit), OpenResult::kOpened);
    int read = 0;
    for (double v = 0; ReadNumber(f, v);) ++read;
    EXPECT_EQ(read, c.numbers) << c.what;
    EXPECT_FALSE(ReadFailed(f)) << c.what;
    EXPECT_EQ(f.damaged, c.numbers == 0) << c.what;
  }
  testing::TempDir dir;
  dir.Write("HELP.TXT", "FIRST\r\n");
  ASSERT_EQ(truncate("HELP.TXT", off_t{1} << 30), 0);
  TextFile f;
  ASSERT_EQ(OpenForRead(f, "HELP.TXT"), OpenResult::kOpened);
  Text<256> line;
  ASSERT_TRUE(ReadLine(f, line));
  EXPECT_EQ(line.view(), "FIRST");
}

TEST(TextFileTest, AFileThatCannotBeReadIsTold) {
  // /proc/self/mem opens as a regular file even for root, and reading it at offset 0 fails.
  testing::TempDir dir;
  ASSERT_EQ(symlink("/proc/self/mem", "MEM"), 0);
  TextFile f;
  ASSERT_EQ(OpenForRead(f, "MEM", kStateLineLimit), OpenResult::kOpened);
  double v = 0;
  EXPECT_FALSE(ReadNumber(f, v));
  EXPECT_TRUE(ReadFailed(f));
  EXPECT_EQ(f.error, EIO);
}

// A line far longer than the text keeps its start and costs nothing more; the next line reads
// as usual.
TEST(TextFileTest, AVeryLongLineIsSkippedWithoutBeingKept) {
  testing::TempDir dir;
  dir.Write("LONG.TXT", "AB" + std::string(3'000'000, 'x') + "\r\nNEXT\r\n");
  TextFile f;
  ASSERT_EQ(OpenForRead(f, "LONG.TXT"), OpenResult::kOpened);
  Text<256> line;
  ASSERT_TRUE(ReadLine(f, line));
  EXPECT_EQ(line.size(), 256);
  EXPECT_EQ(line.view().substr(0, 3), "ABx");
  ASSERT_TRUE(ReadLine(f, line));
  EXPECT_EQ(line.view(), "NEXT");
  EXPECT_FALSE(ReadLine(f, line));
}

// A link at the final name is replaced by the new file, never written through; links planted
// at names a temporary file might take are never followed either.
TEST(TextFileTest, WritingReplacesALinkAndFollowsNoPlantedLink) {
  testing::TempDir dir;
  dir.Write("OUTSIDE", "precious\r\n");
  const std::string outside = dir.path() + "/OUTSIDE";
  ASSERT_EQ(symlink(outside.c_str(), "K.TXT"), 0);
  ASSERT_EQ(symlink(outside.c_str(), ("K.TXT.tmp" + std::to_string(getpid())).c_str()), 0);
  for (int i = 0; i < 3; ++i) {
    TextFile f;
    ASSERT_TRUE(OpenForWrite(f, "K.TXT"));
    // The temporary file is a new regular file of its own, beside the final one.
    struct stat info {};
    ASSERT_EQ(lstat(f.tempName, &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_nlink, 1u);
    WriteText(f, "new");
    EndLine(f);
    ASSERT_TRUE(Close(f));
  }
  EXPECT_EQ(dir.Read("OUTSIDE"), "precious\r\n");
  struct stat info {};
  ASSERT_EQ(lstat("K.TXT", &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(dir.Read("K.TXT"), "new\r\n");
  // Nothing else was left behind: the three files of the test and the new K.TXT.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 3);
}

// A write that never reaches its Close (an early return) leaves no temporary file.
TEST(TextFileTest, AnAbandonedWriteLeavesNothingBehind) {
  testing::TempDir dir;
  {
    TextFile f;
    ASSERT_TRUE(OpenForWrite(f, "A.TXT"));
    WriteText(f, "half");
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace zanthe
