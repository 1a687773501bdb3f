// The game's entry point: the command line's words, the terminal host (or the window host), then
// the game.
#include <errno.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "computer/parallel_search.h"
#include "hosts/terminal/terminal_host.h"
#include "hosts/window/window_host.h"
#include "match/command_line.h"
#include "match/main_loop.h"
#include "match/state_files.h"
#include "platform/files_not_stored.h"
#include "platform/log_file.h"
#include "platform/sdl_sound/sdl_sound.h"
#include "platform/temporary_file.h"
#include "platform/user_directories.h"

namespace {

// The host's own exit, called after the window and the sound device are closed (the window
// goes first: closing the sound shuts SDL down).
void (*hostExit)(int) = nullptr;
// While the window is open, standard error is the log; this is what it was before.
int stderrBeforeWindow = -1;

void ExitInOrder(int code) {
  zanthe::StopWindowHost();
  zanthe::StopSdlSound();
  // The lines about files not stored go where the game was started from.
  zanthe::RestoreStandardError(stderrBeforeWindow);
  stderrBeforeWindow = -1;
  hostExit(code);
}

void PrintUsage() {
  std::printf(
      "Usage: zanthe [options] [letters]\n"
      "\n"
      "ZANTHE, the n-in-a-row game with the oldest-piece rule, in this terminal (80 x 25 or\n"
      "larger). A word that begins with - is an option:\n"
      "  --show-next    mark the piece the side to move loses by placing one more\n"
      "  --window       play in a window of its own (started without a terminal, from a\n"
      "                 desktop menu, the game opens one by itself)\n"
      "  --desktop      as started from the desktop menu: the window, and the state files\n"
      "                 in $XDG_DATA_HOME/zanthe (~/.local/share/zanthe)\n"
      "  -h, --help     this text\n"
      "  -V, --version  the version\n"
      "Every other word carries letters, anywhere in it, in either case (zanthe ms):\n"
      "  D  no mouse\n"
      "  M  monochrome display        C  colour display (wins over M)\n"
      "  S  no sound\n"
      "Started from a terminal, the game keeps VORLIN.SET, VORLIN.SCR and VORLIN.TMP in the\n"
      "current directory.\n");
}

// A game started from the desktop menu keeps its state files in the user's data directory,
// not in whatever directory the menu starts programs in (usually the home directory itself).
void KeepStateFilesInDataDirectory() {
  char path[1024];
  if (!zanthe::DataDirectory(path, sizeof path)) {
    zanthe::LogLine(
        "zanthe: no data directory (HOME is not set); the state files stay in the "
        "current directory");
    return;
  }
  if (!zanthe::MakeDirectories(path) || chdir(path) != 0) {
    zanthe::LogLine("zanthe: cannot use %s (%s); the state files stay in the current directory",
                    path, std::strerror(errno));
    return;
  }
  zanthe::LogLine("zanthe: the state files are kept in %s", path);
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails (EFBIG) and is handled as any failed write: a save
  // is reported and leaves the old file whole, a log line is dropped.
  std::signal(SIGXFSZ, SIG_IGN);
  zanthe::EnsureStandardDescriptors();
  const zanthe::CommandLineWords words = zanthe::ReadCommandLineWords(argc - 1, argv + 1);
  switch (words.action) {
    case zanthe::CommandAction::kHelp:
      PrintUsage();
      return 0;
    case zanthe::CommandAction::kVersion:
      std::printf("zanthe %s\n", ZANTHE_VERSION);
      return 0;
    case zanthe::CommandAction::kRefuse:
      std::fprintf(stderr, "%s\n", words.refusal.c_str());
      return 2;
    case zanthe::CommandAction::kPlay:
      break;
  }
  // Started from a desktop menu there is no terminal, but there is a display: the window opens
  // by itself.
  const bool byItself = !words.window && !isatty(0) && zanthe::DisplayAvailable();
  const bool fromMenu = words.desktop || byItself;
  const bool window = words.window || fromMenu;
  zanthe::Host host;
  std::string error;
  bool started = false;
  if (window) {
    // What SDL, the display's libraries and the font reader print goes to the log, as it does
    // under the terminal host.
    char logPath[1024];
    stderrBeforeWindow = zanthe::StandardErrorToLog(logPath, sizeof logPath);
    started = zanthe::StartWindowHost(host, error);
    if (!started) {
      zanthe::RestoreStandardError(stderrBeforeWindow);
      stderrBeforeWindow = -1;
    }
  } else {
    started = zanthe::StartTerminalHost(host, error, zanthe::WindowCanStart());
  }
  if (!started) {
    std::fprintf(stderr, "zanthe: %s\n", error.c_str());
    return 1;
  }
  if (fromMenu) KeepStateFilesInDataDirectory();
  if (zanthe::StartSdlSound()) host.sound = zanthe::SdlSoundPlay;
  hostExit = host.exit;
  host.exit = ExitInOrder;
  // Saves ended by SIGKILL or a crash leave their temporary files behind. Those written to in
  // the last minute stay: another game in the same directory may be saving.
  static constexpr const char* kStateFiles[] = {zanthe::kSettingsFile, zanthe::kScoresFile,
                                                zanthe::kSavedGameFile};
  zanthe::RemoveStaleTemporaryFiles(kStateFiles, static_cast<int>(std::size(kStateFiles)), 60);
  // The search's helper threads start once the host and the sound have what they need, and
  // take what the system still gives; any they cannot have are named in the log.
  zanthe::SetSearchThreads(zanthe::ThreadsFromEnvironment().threads);
  zanthe::Main(host, words.text);
}
