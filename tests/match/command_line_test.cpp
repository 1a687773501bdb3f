// The command line's words: options, letters, and what is refused.
#include "match/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zanthe {
namespace {

// Feeds word lists to ReadCommandLineWords and checks how it sorts them into an action, two
// display flags, the text left for the game and a refusal. The lists hold no program name, and an
// empty one gives a count of 0 with a data pointer that may be null. One test covers accepted
// words, the other refused ones.
CommandLineWords Read(const std::vector<const char*>& words) {
  return ReadCommandLineWords(static_cast<int>(words.size()), words.data());
}

TEST(CommandLineWordsTest, OptionsLettersAndTheTextForTheGame) {
  struct Case {
    std::vector<const char*> words;
    CommandAction action;
    bool window;
    bool desktop;
    const char* text;
  };
  const Case cases[] = {
      {{}, CommandAction::kPlay, false, false, ""},
      {{"ms", "D"}, CommandAction::kPlay, false, false, "ms D"},
      {{"--window", "S"}, CommandAction::kPlay, true, false, "S"},
      {{"--desktop"}, CommandAction::kPlay, false, true, ""},
      {{"--show-next", "m", "--window"}, CommandAction::kPlay, true, false, "--show-next m"},
      {{"-h"}, CommandAction::kHelp, false, false, ""},
      {{"S", "--help", "--mouse"}, CommandAction::kHelp, false, false, "S"},
      {{"-V"}, CommandAction::kVersion, false, false, ""},
      {{"--version"}, CommandAction::kVersion, false, false, ""},
      // A word with a "-" inside is letters: only a leading one makes an option.
      {{"m-s"}, CommandAction::kPlay, false, false, "m-s"},
  };
  // Recognised window, desktop, help and version words are taken out and the rest joined by single
  // blanks. From "--show-next", "m", "--window" the flag is set and "--show-next m" remains, so
  // that option is passed on to the game.
  for (const Case& c : cases) {
    std::string all;
    for (const char* w : c.words) all += std::string(w) + " ";
    SCOPED_TRACE(all);
    const CommandLineWords read = Read(c.words);
    EXPECT_EQ(read.action, c.action);
    EXPECT_EQ(read.window, c.window);
    EXPECT_EQ(read.desktop, c.desktop);
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.refusal, "");
  }
}

TEST(CommandLineWordsTest, AnUnknownOptionIsRefusedInOneLineThatNamesIt) {
  // In the last case the newline becomes \x0a, the escape character \x1b and the backslash is
  // doubled, which keeps a typed backslash distinct from an escape.
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{"--mouse"}, "--mouse"},
      {{"M", "-m", "--help"}, "-m"},  // the refusal comes first, as the words do
      {{"-"}, "-"},
      {{"--"}, "--"},
      {{"--window=1"}, "--window=1"},
      {{"--show-next", "-Help"}, "-Help"},
      {{"--x\n\033[2J\\"}, "--x\\x0a\\x1b[2J\\\\"},  // control characters never end the line
  };
  for (const auto& [words, shown] : cases) {
    SCOPED_TRACE(shown);
    const CommandLineWords read = Read(words);
    EXPECT_EQ(read.action, CommandAction::kRefuse);
    // The whole line is compared, so a change to its wording or list of letters must be made here
    // too.
    EXPECT_EQ(read.refusal, std::string("zanthe: unknown option \"") + shown +
                                "\" (letters: D M C S; see zanthe --help)");
  }
}

}  // namespace
}  // namespace zanthe
