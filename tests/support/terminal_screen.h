// A tmux pane capture read back into cells: the character and the colours of every cell, as the
// terminal shows them (ANSI colour numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue,
// 5 magenta, 6 cyan, 7 white, 8..15 their bright forms; -1 the terminal's default). The game's
// VGA colours on a 256-colour or direct-colour terminal read as these sixteen numbers too.
#pragma once

#include <string>
#include <vector>

namespace zanthe::testing {

struct TermCell {
  char32_t ch = U' ';
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool vga = false;  // the last colour set came from the VGA colours of a 256 or RGB palette
};

class TermScreen {
 public:
  // `capture` is the output of capture-pane -p, with or without -e.
  explicit TermScreen(const std::string& capture);
  // A cell by 1-based pane row and column; a blank in default colours beyond the text.
  const TermCell& At(int row, int col) const;
  // The characters of `length` cells from (row, col), as UTF-8.
  std::string Text(int row, int col, int length) const;
  // The first cell whose text from there on reads `text`: {row, col}, or {0, 0}.
  std::pair<int, int> Find(const std::string& text) const;
  // Whether every cell is in shades of grey: black, white, bright white or the default.
  bool Monochrome() const;
  // Whether every cell is in the terminal's own default colours (no colour was ever set).
  bool DefaultColoursOnly() const;

 private:
  std::vector<std::vector<TermCell>> rows_;
  TermCell blank_;
};

// A character as UTF-8.
std::string Utf8(char32_t ch);

}  // namespace zanthe::testing
