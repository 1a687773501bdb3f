#include "match/command_line.h"

#include <cstdio>
#include <cstring>

namespace zanthe {
namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7f;

// The word as the refusal shows it: control characters and backslashes as escapes, so that the
// message stays one line whatever was typed.
std::string Shown(const char* word) {
  std::string out;
  for (const char* p = word; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte < kFirstPrintable || byte == kDelete) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
    } else {
      out += *p;
    }
  }
  return out;
}

bool Is(const char* word, const char* option) {
  return std::strcmp(word, option) == 0;
}

void AddWord(std::string& text, const char* word) {
  if (!text.empty()) text += ' ';
  text += word;
}

}  // namespace

CommandLineWords ReadCommandLineWords(int count, const char* const* words) {
  CommandLineWords out;
  for (int i = 0; i < count; ++i) {
    const char* word = words[i];
    // Letters, and the game's own option, are for the game to read.
    if (word[0] != '-' || Is(word, kShowNextOption)) {
      AddWord(out.text, word);
    } else if (Is(word, "--help") || Is(word, "-h")) {
      out.action = CommandAction::kHelp;
      return out;
    } else if (Is(word, "--version") || Is(word, "-V")) {
      out.action = CommandAction::kVersion;
      return out;
    } else if (Is(word, "--window")) {
      out.window = true;
    } else if (Is(word, "--desktop")) {
      out.desktop = true;
    } else {
      out.action = CommandAction::kRefuse;
      out.refusal =
          "zanthe: unknown option \"" + Shown(word) + "\" (letters: D M C S; see zanthe --help)";
      return out;
    }
  }
  return out;
}

}  // namespace zanthe
