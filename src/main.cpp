// The game's entry point: the terminal host (or the window host), then the game.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "computer/parallel_search.h"
#include "hosts/terminal/terminal_host.h"
#include "hosts/window/window_host.h"
#include "match/main_loop.h"
#include "match/state_files.h"
#include "platform/sdl_sound/sdl_sound.h"
#include "platform/temporary_file.h"

namespace {

// The host's own exit, called after the sound device is closed (the window goes first: closing
// the sound shuts SDL down).
void (*hostExit)(int) = nullptr;
void ExitClosingSound(int code) {
  zanthe::StopWindowHost();
  zanthe::StopSdlSound();
  hostExit(code);
}

void PrintUsage() {
  std::printf(
      "Usage: zanthe [--window] [letters]\n"
      "\n"
      "ZANTHE, the n-in-a-row game with the oldest-piece rule, in this terminal (80 x 25 or\n"
      "larger). Letters anywhere on the command line, in either case:\n"
      "  D  no mouse\n"
      "  M  monochrome display        C  colour display (wins over M)\n"
      "  S  no sound\n"
      "The game keeps VORLIN.SET, VORLIN.SCR and VORLIN.TMP in the current directory.\n"
      "\n"
      "  --window   play in a window of its own (started from a desktop menu, without a\n"
      "             terminal, the game opens one by itself)\n"
      "  --help     this text\n"
      "  --version  the version\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails (EFBIG) and is handled as any failed write: a save
  // is reported and leaves the old file whole, a log line is dropped.
  std::signal(SIGXFSZ, SIG_IGN);
  zanthe::EnsureStandardDescriptors();
  std::string commandLine;
  bool window = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0) {  // a word of its own: its letters count not
      window = true;
      continue;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      PrintUsage();
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("zanthe %s\n", ZANTHE_VERSION);
      return 0;
    }
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  // Started from a desktop menu there is no terminal, but there is a display.
  if (!isatty(0) && zanthe::DisplayAvailable()) window = true;
  zanthe::Host host;
  std::string error;
  const bool started =
      window ? zanthe::StartWindowHost(host, error) : zanthe::StartTerminalHost(host, error);
  if (!started) {
    std::fprintf(stderr, "zanthe: %s\n", error.c_str());
    return 1;
  }
  if (zanthe::StartSdlSound()) {
    host.sound = zanthe::SdlSoundPlay;
    hostExit = host.exit;
    host.exit = ExitClosingSound;
  }
  // Saves ended by SIGKILL or a crash leave their temporary files behind. Those written to in
  // the last minute stay: another game in the same directory may be saving.
  static constexpr const char* kStateFiles[] = {zanthe::kSettingsFile, zanthe::kScoresFile,
                                                zanthe::kSavedGameFile};
  zanthe::RemoveStaleTemporaryFiles(kStateFiles, static_cast<int>(std::size(kStateFiles)), 60);
  // The search's helper threads start once the host and the sound have what they need, and
  // take what the system still gives; any they cannot have are named in the log.
  zanthe::SetSearchThreads(zanthe::ThreadsFromEnvironment().threads);
  zanthe::Main(host, commandLine);
}
