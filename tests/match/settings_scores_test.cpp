// VORLIN.SET and VORLIN.SCR: the zone layout byte for byte, the limits applied both ways, and
// damaged files, where the values read before the damage stay and every value is checked.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/game_context.h"
#include "match/state_files.h"
#include "platform/files_not_stored.h"
#include "support/game_fixture.h"

namespace zanthe {
namespace {

using testing::GameFixture;

// Saves settings and tallies, compares the bytes on disk, then loads whole and damaged files and
// checks each value in the shared ctx. Tests call Defaults first, so a value that a load leaves
// alone can be told from one it read. It also raises the two flags that let the save functions
// write. Loading is driven by tables of file text and expected results, and the last tests cover
// the saves that must leave an existing file as it was.
class SettingsScoresTest : public GameFixture {
 protected:
  // The defaults of start-up on a colour or monochrome screen, as LoadSettings finds them.
  void Defaults(bool colour = true) {
    NewGame(4, 5, false, colour);
    ctx.settings.level = 0;
    ctx.settings.moveDelay = 1.0f;
    ctx.settings.playerType[1] = kKbd;
    ctx.settings.playerType[2] = kCmp;
    ctx.settings.boardFlipped = true;
    // On a colour screen these four come out as 7, 4, 2 and 3, so that row in the tables below
    // means no colour was taken from the file.
    ctx.settings.whiteColour = ctx.settings.palette->white;
    ctx.settings.blackColour = ctx.settings.palette->red;
    ctx.settings.neutralColour = ctx.settings.palette->green;
    ctx.settings.lightSquareColour = ctx.settings.palette->cyan;
    // Without these two flags SaveSettings and SaveScores write nothing, and the tests that read
    // the files back would fail.
    ctx.match.files.settingsRead = true;
    ctx.match.files.scoresRead = true;
  }
};

TEST_F(SettingsScoresTest, SettingsAreWrittenInZonesWithCarriageReturnLineFeed) {
  Defaults();
  ctx.settings.moveDelay = 0.5f;
  ctx.settings.level = 3;
  SaveSettings();
  // Zones are 14 columns wide and a positive number has a blank in front, so the second value's
  // zone starts at offset 14 and its digit stands at 15. The minus of -1, written for a flipped
  // board, takes the place of that blank.
  EXPECT_EQ(dir.Read("VORLIN.SET"),
            " 1             2             .5            3 \r\n"
            "-1 \r\n"
            " 7             4             2             3 \r\n");
}

TEST_F(SettingsScoresTest, PauseIsWrittenInItsShortestForm) {
  const struct {
    float delay;
    const char* text;
  } cases[] = {{1.0f, " 1 "}, {0.5f, " .5 "}, {2.3f, " 2.3 "}, {9.9f, " 9.9 "}, {0.1f, " .1 "}};
  for (const auto& c : cases) {
    Defaults();
    ctx.settings.moveDelay = c.delay;
    SaveSettings();
    // The pause is the third value, so its zone starts at 2 * 14 = 28. The expected text is padded
    // with blanks and cut to six characters: " 1 " becomes a 1 with one blank before and four
    // after, which also proves that no further digits follow.
    EXPECT_EQ(dir.Read("VORLIN.SET").substr(28, 6), (std::string(c.text) + "   ").substr(0, 6))
        << c.text;
  }
}

TEST_F(SettingsScoresTest, SettingsRoundTripAndTheLimitsHoldOnSaving) {
  Defaults();
  ctx.settings.playerType[1] = kCmp;
  ctx.settings.moveDelay = 12.0f;  // out of range in memory: written, then limited, as on loading
  ctx.settings.level = 7;
  ctx.settings.boardFlipped = false;
  ctx.settings.whiteColour = 5;
  ctx.settings.blackColour = 6;
  ctx.settings.neutralColour = 9;
  ctx.settings.lightSquareColour = 3;
  // As the exit does it: the colour rules, the file, then the delay and level limits.
  LimitColours();
  SaveSettings();
  LimitDelayAndLevel();
  EXPECT_EQ(ctx.settings.moveDelay, 9.9f);
  EXPECT_EQ(ctx.settings.neutralColour, 2);  // the colour rules run before line 3 is written
  // Memory is put back to the defaults so that values such as level 7 and white 5 can come only
  // from the file. The file still holds the pause of 12, so the 9.9 expected below shows that
  // loading applies the limit itself.
  Defaults();
  LoadSettings();
  EXPECT_EQ(ctx.settings.playerType[1], kCmp);
  EXPECT_EQ(ctx.settings.playerType[2], kCmp);
  EXPECT_EQ(ctx.settings.moveDelay, 9.9f);
  EXPECT_EQ(ctx.settings.level, 7);
  EXPECT_FALSE(ctx.settings.boardFlipped);
  EXPECT_EQ(ctx.settings.whiteColour, 5);
  EXPECT_EQ(ctx.settings.blackColour, 6);
  EXPECT_EQ(ctx.settings.neutralColour, 2);
  EXPECT_EQ(ctx.settings.lightSquareColour, 3);
}

// One damaged or odd file and the complete settings expected after loading it over the defaults.
struct SettingsCase {
  const char* what;
  const char* file;  // nullptr: no file at all
  bool colour;
  int white, black;  // playerType
  float delay;
  int level;
  bool flipped;
  int colours[4];  // white, black, neutral, light square
};

TEST_F(SettingsScoresTest, DamagedSettingsKeepWhatWasReadBeforeTheDamage) {
  // A number at the very end of the file, with nothing after it, may be cut short and is not
  // taken: "2 2 2.5" leaves the pause at 1, while "2 2 2.5 " gives 2.5. Limits apply to values
  // that were read, so a level of 0 in the file becomes 1, but a level never reached stays at the
  // default 0. A pause of 50 is limited to 9.9, whereas 1E300 ends the reading and the 5 after it
  // is ignored. A white of 9 becomes 3, and the light squares then end as 7 instead of sharing
  // that 3.
  const SettingsCase cases[] = {
      {"missing", nullptr, true, 1, 2, 1.0f, 0, true, {7, 4, 2, 3}},
      {"empty", "", true, 1, 2, 1.0f, 0, true, {7, 4, 2, 3}},
      {"whole", "2 1 .5 3\r\n0\r\n5 6 2 7\r\n", true, 2, 1, 0.5f, 3, false, {5, 6, 2, 7}},
      {"cut after the pause", "2 2 2.5 ", true, 2, 2, 2.5f, 0, true, {7, 4, 2, 3}},
      {"cut inside the pause", "2 2 2.5", true, 2, 2, 1.0f, 0, true, {7, 4, 2, 3}},
      {"cut in line 3", "1 2 1 4 0 5 6\r\n", true, 1, 2, 1.0f, 4, false, {5, 6, 2, 3}},
      {"player types 0 and 7", "0 7 1 4 -1 7 4 2 3", true, 1, 2, 1.0f, 4, true, {7, 4, 2, 3}},
      {"pause and level too high", "1 2 50 12 -1 7 4 2 3", true, 1, 2, 9.9f, 9, true, {7, 4, 2, 3}},
      {"pause and level too low", "1 2 -3 0 -1 7 4 2 3", true, 1, 2, 0.1f, 1, true, {7, 4, 2, 3}},
      {"a word for the level", "1 2 1 HIGH 0 5 6 2 7", true, 1, 2, 1.0f, 0, true, {7, 4, 2, 3}},
      {"pause beyond a float", "2 2 1E300 5", true, 2, 2, 1.0f, 0, true, {7, 4, 2, 3}},
      {"level beyond 16 bits", "2 2 1 99999", true, 2, 2, 1.0f, 0, true, {7, 4, 2, 3}},
      // Any home-row value but 0 means the top, and the colours after it are read.
      {"home row 5", "1 2 1 3 5 5 6 2 7 ", true, 1, 2, 1.0f, 3, true, {5, 6, 2, 7}},
      {"home row -3", "1 2 1 3 -3 5 6 2 7 ", true, 1, 2, 1.0f, 3, true, {5, 6, 2, 7}},
      {"home row 0", "1 2 1 3 0 5 6 2 7 ", true, 1, 2, 1.0f, 3, false, {5, 6, 2, 7}},
      {"home row 99999", "1 2 1 3 99999 5 6 2 7 ", true, 1, 2, 1.0f, 3, true, {5, 6, 2, 7}},
      {"white colour 9", "1 2 1 3 0 9 4 2 3", true, 1, 2, 1.0f, 3, false, {3, 4, 2, 7}},
      {"colours out of range", "1 2 1 3 0 99 -4 1 5", true, 1, 2, 1.0f, 3, false, {3, 4, 2, 7}},
      {"monochrome", "1 2 1 3 0 5 6 2 3", false, 1, 2, 1.0f, 3, false, {7, 7, 7, 7}},
  };
  for (const SettingsCase& c : cases) {
    Defaults(c.colour);
    // An empty string still creates a file, of no bytes; only nullptr leaves the directory without
    // one.
    if (c.file != nullptr) dir.Write("VORLIN.SET", c.file);
    LoadSettings();
    // Removed after each load, so that a nullptr case would find no file wherever it stands in the
    // table.
    DeleteFile("VORLIN.SET");
    EXPECT_EQ(ctx.settings.playerType[1], c.white) << c.what;
    EXPECT_EQ(ctx.settings.playerType[2], c.black) << c.what;
    EXPECT_EQ(ctx.settings.moveDelay, c.delay) << c.what;
    EXPECT_EQ(ctx.settings.level, c.level) << c.what;
    EXPECT_EQ(ctx.settings.boardFlipped, c.flipped) << c.what;
    EXPECT_EQ(ctx.settings.whiteColour, c.colours[0]) << c.what;
    EXPECT_EQ(ctx.settings.blackColour, c.colours[1]) << c.what;
    EXPECT_EQ(ctx.settings.neutralColour, c.colours[2]) << c.what;
    EXPECT_EQ(ctx.settings.lightSquareColour, c.colours[3]) << c.what;
  }
}

TEST_F(SettingsScoresTest, TallyIsWrittenInZonesAndDamageStopsReading) {
  Defaults();
  ctx.match.tally[0] = 3;
  ctx.match.tally[1] = 12;
  ctx.match.tally[2] = 32767;
  SaveScores();
  EXPECT_EQ(dir.Read("VORLIN.SCR"), " 3             12            32767 \r\n");

  using namespace std::string_literals;
  const struct {
    const char* what;
    // A std::string, not a char pointer, because two cases hold a NUL: the s suffix keeps the
    // bytes after it, which a plain literal would lose on conversion.
    std::string file;
    int tally[3];
  } cases[] = {
      {"whole", " 3  12  32767 \r\n", {3, 12, 32767}},
      {"empty", "", {9, 9, 9}},
      {"cut after two", "5,7 ", {5, 7, 9}},
      {"cut inside a number", "5 7 1", {5, 7, 9}},
      // Out of range: below 0 counts as 0, above 32767 stays 32767, and reading goes on.
      {"negative", "5 -1 4 ", {5, 0, 4}},
      {"beyond 16 bits", "40000 1 1 ", {32767, 1, 1}},
      {"not a number", "1 two 3", {1, 9, 9}},
      {"a NUL inside a number", " 4  5\0zz 6 \r\n"s, {4, 9, 9}},
      {"a NUL after the line", " 4  5  6 \r\n\0"s, {4, 5, 6}},
      {"a line longer than any the game writes",
       std::string(300, ' ') + " 4  5  6 \r\n",
       {9, 9, 9}},
  };
  for (const auto& c : cases) {
    // No file in the table contains a 9, so a 9 left after loading marks an entry that was not
    // read.
    for (int16_t& t : ctx.match.tally) t = 9;
    dir.Write("VORLIN.SCR", c.file);
    LoadScores();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ctx.match.tally[i], c.tally[i]) << c.what << " " << i;
  }
}

TEST_F(SettingsScoresTest, NothingIsWrittenBackBeforeTheFilesWereRead) {
  Defaults();
  ctx.match.files.settingsRead = false;
  ctx.match.files.scoresRead = false;
  // The planted text differs from the defaults in memory and from the zone layout, so any write
  // would show.
  dir.Write("VORLIN.SET", "2 2 3 4\r\n");
  dir.Write("VORLIN.SCR", " 1  2  3 \r\n");
  SaveSettings();
  SaveScores();
  EXPECT_EQ(dir.Read("VORLIN.SET"), "2 2 3 4\r\n");
  EXPECT_EQ(dir.Read("VORLIN.SCR"), " 1  2  3 \r\n");
}

TEST_F(SettingsScoresTest, AFailedWriteKeepsTheOldFile) {
  Defaults();
  dir.Write("VORLIN.SCR", " 1  2  3 \r\n");
  // A file size limit makes the write itself fail, as a full disk does, even for root.
  ForgetFilesNotStored();
  struct rlimit before {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // The default action of SIGXFSZ ends the process. Ignored, it lets the write return an error
  // instead, so this has to come before the limit is lowered.
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  // Eight bytes are fewer than the tally line needs. Only the soft limit changes, because lowering
  // the hard one could not be undone without privileges.
  small.rlim_cur = 8;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  SaveScores();
  // Restored before anything else is written, since the limit holds for the whole process,
  // including a test log sent to a file.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(dir.Read("VORLIN.SCR"), " 1  2  3 \r\n");
  // No temporary file stays behind, and the failure is kept for the exit.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    ++entries;
    EXPECT_EQ(e.path().filename(), "VORLIN.SCR");
  }
  EXPECT_EQ(entries, 1);
  char report[256] = {};
  // One byte less than the array is offered to the stream, so the zeroed last byte always ends the
  // string.
  std::FILE* out = fmemopen(report, sizeof report - 1, "w");
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(PrintFilesNotStored(out));
  // Closing flushes the stream; before that the report may still be in its buffer and not in the
  // array.
  std::fclose(out);
  EXPECT_STREQ(report, "zanthe: could not store VORLIN.SCR: File too large\n");
  // Emptied again so that this deliberate failure does not show up in a later test of the same
  // process.
  ForgetFilesNotStored();
}

}  // namespace
}  // namespace zanthe
