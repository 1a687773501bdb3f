// The game's command line: a word that begins with "-" is an option, every other word carries
// letters (D, M, C, S, anywhere and in either case).
#pragma once

#include <cstdint>
#include <string>

namespace zanthe {

// The game's own option, read by the game from its command-line text: the piece the side to
// move would lose by placing one more is marked on the board.
inline constexpr char kShowNextOption[] = "--show-next";

enum class CommandAction : uint8_t { kPlay, kHelp, kVersion, kRefuse };

struct CommandLineWords {
  CommandAction action = CommandAction::kPlay;
  bool window = false;   // --window
  bool desktop = false;  // --desktop: started by the desktop entry
  std::string text;      // for the game: the letter words and its own options, blank-separated
  std::string refusal;   // with kRefuse: the line for standard error, without its line end
};

// Reads the words after the program name, left to right; --help, --version and an unknown
// option end the reading.
CommandLineWords ReadCommandLineWords(int count, const char* const* words);

}  // namespace zanthe
