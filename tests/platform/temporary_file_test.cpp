#include "platform/temporary_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace zanthe {
namespace {

constexpr const char* kFinalNames[] = {"VORLIN.SET", "VORLIN.SCR", "VORLIN.TMP"};

// Sets the time a name (not what a link points to) was last written to `age` seconds ago.
void Age(const std::string& name, int age) {
  const timespec then{std::time(nullptr) - age, 0};
  const timespec times[2] = {then, then};
  ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
}

// Only the game's own temporary files are removed: regular files named after a state file, a
// dot and six letters or digits, last written more than a minute ago. A fresh one may be a save
// under way; links, directories and FIFOs by such names, and every other name, are left alone.
TEST(TemporaryFileTest, StaleTemporaryFilesOfTheStateFilesAreRemovedAndNothingElse) {
  enum Kind { kFile, kLink, kDirectory, kFifo };
  struct Case {
    const char* name;
    Kind kind;
    int age;
    bool removed;
  };
  const Case cases[] = {
      {"VORLIN.TMP.Ab3xY9", kFile, 120, true},
      {"VORLIN.SET.q1W2e3", kFile, 61 + 60, true},
      {"VORLIN.SCR.zzzzzz", kFile, 3600 * 24 * 400, true},
      {"VORLIN.TMP.Fresh1", kFile, 10, false},  // a save under way
      {"VORLIN.TMP", kFile, 120, false},
      {"VORLIN.TMP.abc12", kFile, 120, false},
      {"VORLIN.TMP.abcdefg", kFile, 120, false},
      {"VORLIN.TMP.ab-cde", kFile, 120, false},
      {"VORLIN.TMP.abcde.", kFile, 120, false},
      {"VORLIN.TMPXabcdef", kFile, 120, false},
      {"vorlin.tmp.abcdef", kFile, 120, false},
      {"VORLIN.DOC.abcdef", kFile, 120, false},
      {"XVORLIN.TMP.abcdef", kFile, 120, false},
      {"VORLIN.SET.Linked", kLink, 120, false},
      {"VORLIN.SCR.Folder", kDirectory, 120, false},
      {"VORLIN.TMP.InFifo", kFifo, 120, false},
  };
  testing::TempDir dir;
  dir.Write("target", "kept");
  for (const Case& c : cases) {
    switch (c.kind) {
      case kFile:
        dir.Write(c.name, "half a save");
        break;
      case kLink:
        ASSERT_EQ(symlink("target", c.name), 0);
        break;
      case kDirectory:
        ASSERT_EQ(mkdir(c.name, 0700), 0);
        break;
      case kFifo:
        ASSERT_EQ(mkfifo(c.name, 0600), 0);
        break;
    }
    Age(c.name, c.age);
  }
  Age("target", 120);

  ::testing::internal::CaptureStderr();
  RemoveStaleTemporaryFiles(kFinalNames, 3, 60);
  const std::string log = ::testing::internal::GetCapturedStderr();

  int removed = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(
        std::filesystem::symlink_status(c.name).type() == std::filesystem::file_type::not_found,
        c.removed)
        << c.name;
    if (!c.removed) continue;
    ++removed;
    EXPECT_NE(log.find(std::string("zanthe: removed ") + c.name +
                       ", left by a save that did "
                       "not finish\n"),
              std::string::npos)
        << log;
  }
  EXPECT_EQ(static_cast<int>(std::count(log.begin(), log.end(), '\n')), removed) << log;
  EXPECT_EQ(dir.Read("target"), "kept");
}

// The names the writer gives its temporary files are the names the clean-up takes for them.
TEST(TemporaryFileTest, TheWritersTemporaryNamesAreTheOnesTheCleanUpKnows) {
  testing::TempDir dir;
  for (int i = 0; i < 20; ++i) {
    TextFile f;
    ASSERT_TRUE(OpenForWrite(f, "VORLIN.SCR"));
    EXPECT_TRUE(IsTemporaryNameOf(f.tempName, "VORLIN.SCR")) << f.tempName;
    EXPECT_FALSE(IsTemporaryNameOf(f.tempName, "VORLIN.SET")) << f.tempName;
    EXPECT_TRUE(dir.Exists(f.tempName));
    EXPECT_TRUE(Close(f));
  }
}

}  // namespace
}  // namespace zanthe
