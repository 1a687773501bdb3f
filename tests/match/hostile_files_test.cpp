// The whole program started beside hostile or damaged state files: it never hangs, adopts only
// a whole and possible saved game, never writes over what it could not read, and names at exit
// every file it could not store.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "match/state_files.h"
#include "platform/files_not_stored.h"
#include "rules/lines.h"
#include "rules/making_moves.h"
#include "support/game_fixture.h"
#include "support/scripted_host.h"
#include "support/setup_script.h"

namespace zanthe {
namespace {

using H = ScriptedHost;
using namespace std::string_literals;

constexpr const char* kBothAtTheKeyboard = " 1  1  1  1 \r\n 0 \r\n 7  4  2  3 \r\n";

std::string FileType(const std::string& name) {
  struct stat info {};
  if (lstat(name.c_str(), &info) != 0) return "none";
  if (S_ISLNK(info.st_mode)) {
    char target[256] = {};
    ssize_t n = readlink(name.c_str(), target, sizeof target - 1);
    return "link to " + std::string(target, n > 0 ? static_cast<size_t>(n) : 0);
  }
  if (S_ISFIFO(info.st_mode)) return "fifo";
  if (S_ISDIR(info.st_mode)) return "directory";
  if (S_ISREG(info.st_mode)) return "file";
  return "other";
}

std::string Report() {
  char text[1024] = {};
  std::FILE* out = fmemopen(text, sizeof text - 1, "w");
  if (out == nullptr) return "?";
  PrintFilesNotStored(out);
  std::fclose(out);
  return text;
}

class HostileFilesTest : public testing::GameFixture {
 protected:
  // The text of a stored 4 x 4 game in round 3 with BLACK to move, and its items one by one.
  std::string StoredGame() {
    PlayFiveMoveOpening();
    ctx.match.clocksRunning = true;
    SaveGame();
    return dir.Read("VORLIN.TMP");
  }
  // A 4 x 4 game at turn 9 in which both sides hold a line: WHITE row 1, BLACK row 3.
  std::string BothSidesWithALine() {
    NewGame(4, 5);
    ctx.reservedTable[1] = kPieceCode;
    Put(1, {{1, 1}, {1, 2}, {1, 3}, {1, 4}});
    Put(2, {{3, 1}, {3, 2}, {3, 3}, {3, 4}});
    for (int m = 1; m <= 8; ++m) RecordPosition(ctx.gameBoard);
    ctx.moveNumber = 9;
    ctx.roundNumber = 5;
    ctx.match.clocksRunning = true;
    SaveGame();
    return dir.Read("VORLIN.TMP");
  }
};

TEST_F(HostileFilesTest, EachStartUpFileGivesWhatItMust) {
  const std::string whole = StoredGame();
  std::vector<std::string> items;
  {
    std::istringstream in(whole);
    for (std::string s; in >> s;) items.push_back(s);
  }
  std::string impossible;  // WHITE's three pieces at move 5, before its third move
  for (size_t i = 0; i < items.size(); ++i) impossible += (i == 5 ? "5"s : items[i]) + "\r\n";
  std::string whiteTwice;  // WHITE to move again after its third move
  for (size_t i = 0; i < items.size(); ++i) whiteTwice += (i == 3 ? "1"s : items[i]) + "\r\n";
  const std::string twoLines = BothSidesWithALine();
  std::string nul = whole;
  nul[whole.find("\r\n") - 2] = '\0';  // inside the first line's last number

  struct Case {
    const char* what;
    std::function<void(testing::TempDir&)> plant;
    bool resumed;
    int exitCode;
    std::string report;     // what is said at exit
    const char* untouched;  // the planted name, which must stay as it was
  };
  auto file = [](const char* name, std::string text) {
    return [name, text](testing::TempDir& d) { d.Write(name, text); };
  };
  auto fifo = [](const char* name) { return [name](testing::TempDir&) { mkfifo(name, 0600); }; };
  auto link = [](const char* name, const char* to) {
    return [name, to](testing::TempDir&) { ASSERT_EQ(symlink(to, name), 0); };
  };
  const Case cases[] = {
      {"a whole saved game", file("VORLIN.TMP", whole), true, 0, "", nullptr},
      {"VORLIN.SET a FIFO", fifo("VORLIN.SET"), false, 1,
       "zanthe: could not store VORLIN.SET: not a regular file\n", "VORLIN.SET"},
      {"VORLIN.SCR a FIFO", fifo("VORLIN.SCR"), false, 1,
       "zanthe: could not store VORLIN.SCR: not a regular file\n", "VORLIN.SCR"},
      {"VORLIN.TMP a FIFO", fifo("VORLIN.TMP"), false, 1,
       "zanthe: could not store VORLIN.TMP: not a regular file\n", "VORLIN.TMP"},
      {"VORLIN.SET a link to /dev/zero", link("VORLIN.SET", "/dev/zero"), false, 1,
       "zanthe: could not store VORLIN.SET: not a regular file\n", "VORLIN.SET"},
      {"VORLIN.SCR a directory", [](testing::TempDir&) { mkdir("VORLIN.SCR", 0700); }, false, 1,
       "zanthe: could not store VORLIN.SCR: Is a directory\n", "VORLIN.SCR"},
      // Root reads every file whatever its mode; /proc/self/mem opens as a regular file and
      // fails at the first read, a real read failure.
      {"VORLIN.SCR unreadable", link("VORLIN.SCR", "/proc/self/mem"), false, 1,
       "zanthe: could not store VORLIN.SCR: it could not be read (Input/output error)\n",
       "VORLIN.SCR"},
      {"VORLIN.TMP cut inside its last number",
       file("VORLIN.TMP", whole.substr(0, whole.size() - 3)), false, 0, "", nullptr},
      {"VORLIN.TMP with garbage after it", file("VORLIN.TMP", whole + std::string(4096, '#')),
       false, 0, "", nullptr},
      {"VORLIN.TMP with a NUL", file("VORLIN.TMP", nul), false, 0, "", nullptr},
      {"VORLIN.TMP with impossible counts", file("VORLIN.TMP", impossible), false, 0, "", nullptr},
      {"VORLIN.TMP with the wrong side to move", file("VORLIN.TMP", whiteTwice), false, 0, "",
       nullptr},
      {"VORLIN.TMP in which both sides hold a line", file("VORLIN.TMP", twoLines), false, 0, "",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir run;
    if (std::string(c.what).find("VORLIN.SET") == std::string::npos)
      run.Write("VORLIN.SET", kBothAtTheKeyboard);
    c.plant(run);
    const std::string before = c.untouched ? FileType(c.untouched) : "";
    ScriptedOptions o;
    o.timeLimit = 900;
    H h(o);
    testing::SetupAnswers answers;
    if (c.resumed) answers.boardRows = answers.pieces = "";
    testing::StartGame(h, answers);
    h.OnScreen("YOUR MOVE?", {H::FKey(1)}).OnScreen("QUIT?", H::Keys("Y"));
    EXPECT_EQ(h.Run(""), c.exitCode) << h.Dump();
    EXPECT_TRUE(h.ScriptDone()) << h.Dump();
    EXPECT_EQ(Report(), c.report);
    EXPECT_EQ(ctx.match.tally[0] + ctx.match.tally[1] + ctx.match.tally[2], 0);  // nothing counted
    if (c.untouched) {
      EXPECT_EQ(FileType(c.untouched), before);
    }
    // Nothing but the three state files is left in the directory.
    for (const auto& e : std::filesystem::directory_iterator(run.path())) {
      const std::string name = e.path().filename();
      EXPECT_TRUE(name == "VORLIN.SET" || name == "VORLIN.SCR" || name == "VORLIN.TMP") << name;
    }
  }
}

// State files of 1 GiB (sparse: sound contents, then a hole) are damage as a whole, found
// without reading them: the game starts as it does without them and writes them anew.
TEST_F(HostileFilesTest, OversizedStateFilesAreDamageAndTheGameStartsAsWithoutThem) {
  const std::string game = StoredGame();
  testing::TempDir run;
  run.Write("VORLIN.SET", kBothAtTheKeyboard);
  run.Write("VORLIN.SCR", " 5  6  7 \r\n");
  run.Write("VORLIN.TMP", game);
  for (const char* name : {"VORLIN.SET", "VORLIN.SCR", "VORLIN.TMP"})
    ASSERT_EQ(truncate(name, off_t{1} << 30), 0);
  ScriptedOptions o;
  o.timeLimit = 900;
  H h(o);
  testing::StartGame(h);  // the board questions: a new game
  std::string players, tally;
  h.Check([&h] { return h.ScreenShows("YOUR MOVE?"); },
          [&] {
            players = h.Text(24, 55, 25);
            tally = h.Text(24, 1, 19);
          });
  h.OnScreen("YOUR MOVE?", {H::FKey(1)}).OnScreen("QUIT?", H::Keys("Y"));
  ASSERT_EQ(h.Run(""), 0) << h.Dump();
  ASSERT_TRUE(h.ScriptDone()) << h.Dump();
  EXPECT_EQ(players, "F3:WHITE=KBD F4:BLACK=CMP");  // the defaults, not the file's
  EXPECT_EQ(tally, "MATCHES: TIE:     0");
  EXPECT_EQ(Report(), "");
  EXPECT_EQ(run.Read("VORLIN.SCR"), " 0             0             0 \r\n");
  EXPECT_LT(run.Read("VORLIN.SET").size(), 200u);
  EXPECT_LT(run.Read("VORLIN.TMP").size(), game.size() + 100);
}

// Links planted where a temporary file might go, and a state file that is a link to a file
// elsewhere: the game writes nothing outside its state files, and each of them ends up a file
// of its own.
TEST(PlantedLinksTest, NothingOutsideTheStateFilesChanges) {
  testing::TempDir run;
  run.Write("OUTSIDE", "precious\r\n");
  const std::string outside = run.path() + "/OUTSIDE";
  const std::string pid = std::to_string(getpid());
  for (const char* name : {"VORLIN.SET", "VORLIN.SCR", "VORLIN.TMP"})
    for (const std::string& suffix : {".tmp" + pid, ".tmp"s, "."s + pid, ".XXXXXX"s})
      ASSERT_EQ(symlink(outside.c_str(), (name + suffix).c_str()), 0);
  run.Write("TALLY", " 4  5  6 \r\n");
  ASSERT_EQ(symlink((run.path() + "/TALLY").c_str(), "VORLIN.SCR"), 0);
  ScriptedOptions o;
  o.timeLimit = 900;
  H h(o);
  testing::StartGame(h);
  h.OnScreen("YOUR MOVE?", {H::FKey(1)}).OnScreen("QUIT?", H::Keys("Y"));
  ASSERT_EQ(h.Run(""), 0) << h.Dump();
  EXPECT_EQ(run.Read("OUTSIDE"), "precious\r\n");
  EXPECT_EQ(run.Read("TALLY"), " 4  5  6 \r\n");  // read through the link, never written through
  for (const char* name : {"VORLIN.SET", "VORLIN.SCR", "VORLIN.TMP"})
    EXPECT_EQ(FileType(name), "file");
  EXPECT_EQ(run.Read("VORLIN.SCR"), " 4             5             6 \r\n");
}

}  // namespace
}  // namespace zanthe
