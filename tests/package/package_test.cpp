// The Debian package as scripts/package builds it (the ctest fixture Package.Build writes it to
// ZANTHE_PACKAGE_DIR): its control fields, the place of every file, lintian, the validators of
// the desktop entry and the AppStream metadata, and the game and the engine tool run from the
// unpacked package, which find their instructions there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "support/typist.h"

namespace zanthe {
namespace {

using testing::TmuxSession;

struct Result {
  int status = -1;
  std::string output;  // standard output and standard error
};

Result Sh(const std::string& command) {
  Result result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Chomp(std::string s) {
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

constexpr const char* kTools[] = {"dpkg-deb", "dpkg-shlibdeps",        "dpkg-gencontrol",
                                  "lintian",  "desktop-file-validate", "appstreamcli"};
constexpr const char* kDesktopFile = "usr/share/applications/io.github.zanthe.Zanthe.desktop";
constexpr const char* kMetainfo = "usr/share/metainfo/io.github.zanthe.Zanthe.metainfo.xml";
constexpr const char* kHelpFile = "usr/share/games/zanthe/VORLIN.DOC";
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

std::string IconPath(int size) {
  const std::string name = std::to_string(size) + "x" + std::to_string(size);
  return "usr/share/icons/hicolor/" + name + "/apps/zanthe.png";
}

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : kTools) {
      if (Sh(std::string("command -v ") + tool).status != 0) {
        GTEST_SKIP() << tool << " is not installed (scripts/install-deps --test installs it)";
      }
    }
    arch_ = Chomp(Sh("dpkg --print-architecture").output);
    deb_ = std::string(ZANTHE_PACKAGE_DIR) + "/zanthe_" ZANTHE_VERSION "_" + arch_ + ".deb";
    struct stat st {};
    if (stat(deb_.c_str(), &st) != 0) {
      GTEST_SKIP() << deb_ << " is not there: ctest's Package.Build makes it, as does "
                   << "scripts/package " ZANTHE_PACKAGE_DIR;
    }
    root_ = dir_.path() + "/root";
    const Result unpacked = Sh("dpkg-deb -x " + Quote(deb_) + " " + Quote(root_));
    ASSERT_EQ(unpacked.status, 0) << unpacked.output;
  }

  std::string Field(const std::string& name) const {
    return Chomp(Sh("dpkg-deb -f " + Quote(deb_) + " " + name).output);
  }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

  testing::TempDir dir_;
  std::string arch_;
  std::string deb_;
  std::string root_;
};

TEST_F(PackageTest, ControlFieldsNameTheGameAndTheLibrariesItsProgramsUse) {
  const std::pair<const char*, std::string> fields[] = {{"Package", "zanthe"},
                                                        {"Version", ZANTHE_VERSION},
                                                        {"Architecture", arch_},
                                                        {"Section", "games"},
                                                        {"Priority", "optional"}};
  for (const auto& [name, value] : fields) EXPECT_EQ(Field(name), value) << name;
  EXPECT_GT(std::stoi("0" + Field("Installed-Size")), 0);
  // Computed from the programs by dpkg-shlibdeps, with versions; the window's fonts by name.
  const std::string depends = Field("Depends");
  for (const char* needed :
       {"libc6 (>= ", "libstdc++6 (>= ", "libncursesw6 (>= ", "libsdl2-2.0-0 (>= ", "zlib1g (>= ",
        "console-setup-linux", "unifont"}) {
    EXPECT_TRUE(Contains(depends, needed)) << needed << " missing from: " << depends;
  }
  const std::string description = Field("Description");
  const std::string synopsis = description.substr(0, description.find('\n'));
  EXPECT_FALSE(synopsis.empty());
  EXPECT_LE(synopsis.size(), 80u) << synopsis;
  EXPECT_TRUE(Contains(description, "oldest piece")) << description;
}

TEST_F(PackageTest, EveryFileIsWhereDebianKeepsAGamesFilesAndNothingElseIsThere) {
  // Path, and whether it is a program.
  std::set<std::pair<std::string, bool>> expected = {
      {"usr/games/zanthe", true},
      {"usr/games/zanthe-engine", true},
      {kHelpFile, false},
      {"usr/share/man/man6/zanthe.6.gz", false},
      {"usr/share/man/man6/zanthe-engine.6.gz", false},
      {kDesktopFile, false},
      {kMetainfo, false},
      {"usr/share/doc/zanthe/copyright", false},
      {"usr/share/doc/zanthe/changelog.gz", false},
      {"usr/share/lintian/overrides/zanthe", false},
  };
  for (int size : kIconSizes) expected.insert({IconPath(size), false});

  std::set<std::pair<std::string, bool>> found;
  std::istringstream list(
      Sh("cd " + Quote(root_) + " && find . -type f -printf '%P %m\\n'").output);
  for (std::string path, mode; list >> path >> mode;) {
    EXPECT_TRUE(mode == "755" || mode == "644") << path << " has mode " << mode;
    found.insert({path, mode == "755"});
  }
  EXPECT_EQ(found, expected);

  // Every entry of the archive belongs to root.
  std::istringstream entries(Sh("dpkg-deb -c " + Quote(deb_)).output);
  for (std::string line; std::getline(entries, line);) {
    EXPECT_TRUE(Contains(line, " root/root ")) << line;
  }

  EXPECT_EQ(ReadFile(Path(kHelpFile)), ReadFile(std::string(ZANTHE_SOURCE_DIR) + "/VORLIN.DOC"));
  const std::pair<const char*, const char*> compressed[] = {
      {"usr/share/man/man6/zanthe.6.gz", ".TH ZANTHE 6 "},
      {"usr/share/man/man6/zanthe-engine.6.gz", ".TH ZANTHE-ENGINE 6 "},
      {"usr/share/doc/zanthe/changelog.gz", "zanthe (" ZANTHE_VERSION ") "}};
  for (const auto& [path, start] : compressed) {
    const Result text = Sh("gzip -dc " + Quote(Path(path)));
    EXPECT_EQ(text.status, 0) << path << ": " << text.output;
    EXPECT_EQ(text.output.rfind(start, 0), 0u) << path << " begins: " << text.output.substr(0, 40);
  }

  // Each icon is a PNG of the size its directory names (width and height from the header).
  for (int size : kIconSizes) {
    const std::string png = ReadFile(Path(IconPath(size)));
    ASSERT_GE(png.size(), 24u) << size;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << size;
    auto word = [&](size_t at) {
      uint32_t v = 0;
      for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(png[at + i]);
      return v;
    };
    EXPECT_EQ(word(16), static_cast<uint32_t>(size));
    EXPECT_EQ(word(20), static_cast<uint32_t>(size));
  }
}

TEST_F(PackageTest, LintianFindsNoErrorAndNoWarning) {
  const Result lintian = Sh("lintian --fail-on error,warning " + Quote(deb_));
  EXPECT_EQ(lintian.status, 0) << lintian.output;
  std::istringstream lines(lintian.output);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
    EXPECT_NE(line.rfind("W: ", 0), 0u) << line;
  }
}

TEST_F(PackageTest, TheDesktopEntryAndTheMetadataValidateAndNameEachOther) {
  const Result desktop = Sh("desktop-file-validate " + Quote(Path(kDesktopFile)));
  EXPECT_EQ(desktop.status, 0) << desktop.output;
  EXPECT_EQ(desktop.output, "");  // not even a hint
  // The screenshot's address is not fetched: the validation works without a network.
  const Result metainfo = Sh("appstreamcli validate --no-net --explain " + Quote(Path(kMetainfo)));
  EXPECT_EQ(metainfo.status, 0) << metainfo.output;
  const Result tree = Sh("appstreamcli validate-tree --no-net " + Quote(root_));
  EXPECT_EQ(tree.status, 0) << tree.output;

  // The metadata launches the packaged desktop entry and speaks of this version; the entry
  // starts the window and shows the packaged icon.
  const std::string xml = ReadFile(Path(kMetainfo));
  EXPECT_TRUE(Contains(xml, "<id>io.github.zanthe.Zanthe</id>")) << xml;
  EXPECT_TRUE(Contains(xml, "<launchable type=\"desktop-id\">io.github.zanthe.Zanthe.desktop<"))
      << xml;
  EXPECT_TRUE(Contains(xml, "<release version=\"" ZANTHE_VERSION "\"")) << xml;
  EXPECT_TRUE(Contains(xml, "<content_rating type=\"oars-1.1\"")) << xml;
  const std::string entry = ReadFile(Path(kDesktopFile));
  EXPECT_TRUE(Contains(entry, "\nExec=zanthe --desktop\n")) << entry;
  EXPECT_TRUE(Contains(entry, "\nIcon=zanthe\n")) << entry;
}

TEST_F(PackageTest, TheUnpackedGameAndEngineRunAndTheGameFindsItsInstructionsBesideIt) {
  const std::string games = Path("usr/games");
  EXPECT_EQ(Sh(Quote(games + "/zanthe") + " --version").output, "zanthe " ZANTHE_VERSION "\n");
  EXPECT_EQ(Sh(Quote(games + "/zanthe-engine") + " --version").output,
            "zanthe-engine " ZANTHE_VERSION "\n");
  // The desktop entry's options are ones the packaged game takes.
  const std::string entry = ReadFile(Path(kDesktopFile));
  const size_t exec = entry.find("\nExec=zanthe");
  ASSERT_NE(exec, std::string::npos) << entry;
  const size_t options = exec + std::strlen("\nExec=zanthe");
  const std::string words = entry.substr(options, entry.find('\n', options) - options);
  EXPECT_EQ(Sh(Quote(games + "/zanthe") + words + " --version").output,
            "zanthe " ZANTHE_VERSION "\n")
      << words;
  const Result analysed = Sh(Quote(games + "/zanthe-engine") +
                             " analyse --size 3 --pieces 3 --level 2 --moves 2,2 --threads 1");
  EXPECT_EQ(analysed.status, 0) << analysed.output;
  EXPECT_EQ(analysed.output.rfind("{\"move\":\"", 0), 0u) << analysed.output;

  // A mark on the first line of the unpacked instructions shows that F5 read this very file,
  // found from the program's own place, with no copy in the directory the game starts in.
  const std::string help = ReadFile(Path(kHelpFile));
  ASSERT_EQ(help.rfind("ZANTHE - ", 0), 0u);
  std::ofstream(Path(kHelpFile), std::ios::binary) << "UNPACKED " << help;
  const std::string play = dir_.path() + "/play";
  ASSERT_EQ(mkdir(play.c_str(), 0755), 0);

  TmuxSession term(Quote(games + "/zanthe") + " S", play, 80, 25,
                   "HOME=" + Quote(dir_.path()) + " TMPDIR=" + Quote(dir_.path()));
  ASSERT_TRUE(term.WaitFor("PRESS SPACE BAR TO BEGIN-")) << term.Capture();
  testing::Think();
  term.SendLiteral(" ");
  ASSERT_TRUE(testing::TypeSetup(term)) << term.Capture();  // 3 x 3, level 1
  ASSERT_TRUE(testing::Answer(term, "YOUR MOVE?", "22")) << term.Capture();
  // The computer has answered when WHITE is asked for the third move of the game.
  ASSERT_TRUE(term.WaitFor("MOVE:    3  PLAYER: WHITE", std::chrono::seconds(20)))
      << term.Capture();
  ASSERT_TRUE(testing::Press(term, "YOUR MOVE?", "F5")) << term.Capture();
  EXPECT_TRUE(term.WaitFor("UNPACKED ZANTHE - N IN A ROW")) << term.Capture();
  testing::PressEscape(term);
  ASSERT_TRUE(testing::Press(term, "YOUR MOVE?", "F1")) << term.Capture();
  ASSERT_TRUE(testing::Answer(term, "QUIT?", "y")) << term.Capture();
  EXPECT_TRUE(term.WaitFor("EXITED=0")) << term.Capture();
  // The settings and the interrupted game are kept where the game was started.
  for (const char* name : {"VORLIN.SET", "VORLIN.TMP"}) {
    struct stat st {};
    EXPECT_EQ(stat((play + "/" + name).c_str(), &st), 0) << name;
  }
}

}  // namespace
}  // namespace zanthe
