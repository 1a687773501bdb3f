// The game's entry point: the terminal host, then the game.
#include <cstdio>
#include <cstring>
#include <string>

#include "computer/root_sharing.h"
#include "match/main_loop.h"
#include "platform/sdl_sound.h"
#include "platform/terminal_host.h"

namespace {

// The terminal host's own exit, called after the sound device is closed.
void (*terminalExit)(int) = nullptr;
void ExitClosingSound(int code) {
  zanthe::StopSdlSound();
  terminalExit(code);
}

void PrintUsage() {
  std::printf(
      "Usage: zanthe [letters]\n"
      "\n"
      "ZANTHE, the n-in-a-row game with the oldest-piece rule, in this terminal (80 x 25 or\n"
      "larger). Letters anywhere on the command line, in either case:\n"
      "  D  no mouse\n"
      "  M  monochrome display        C  colour display (wins over M)\n"
      "  S  no sound\n"
      "The game keeps VORLIN.SET, VORLIN.SCR and VORLIN.TMP in the current directory.\n"
      "\n"
      "  --help     this text\n"
      "  --version  the version\n");
}

}  // namespace

int main(int argc, char** argv) {
  zanthe::EnsureStandardDescriptors();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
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
  // The search's helper threads exist from the start, before the screen is taken over.
  zanthe::SetSearchThreads(zanthe::ThreadsFromEnvironment());
  zanthe::Host host;
  std::string error;
  if (!zanthe::StartTerminalHost(host, error)) {
    std::fprintf(stderr, "zanthe: %s\n", error.c_str());
    return 1;
  }
  if (zanthe::StartSdlSound()) {
    host.sound = zanthe::SdlSoundPlay;
    terminalExit = host.exit;
    host.exit = ExitClosingSound;
  }
  zanthe::Main(host, commandLine);
}
