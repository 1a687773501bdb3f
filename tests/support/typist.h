// A person at the keyboard of a real terminal: waits for what the screen asks, pauses as a
// person would, then types; and reads the board back from the screen.
#pragma once

#include <string>

#include "support/terminal_screen.h"
#include "support/tmux_session.h"

namespace zanthe::testing {

// The pause between seeing a prompt and answering it: prompts drop keys typed ahead.
void Think();
// Waits for `prompt`, pauses, then types `text` literally; false when the prompt never came.
[[nodiscard]] bool Answer(const TmuxSession& term, const std::string& prompt,
                          const std::string& text);
// The same with tmux key names such as "F1" or "Down".
[[nodiscard]] bool Press(const TmuxSession& term, const std::string& prompt,
                         const std::string& keyNames);
// Esc alone, then a pause, so that the terminal never reads it as the start of an Alt key.
void PressEscape(const TmuxSession& term);
// A left click on a pane cell (1-based), as a terminal reports it in SGR mouse mode: the press,
// then the release.
void Click(const TmuxSession& term, int row, int col);
// The pointer moved to a pane cell with no button held.
void MovePointer(const TmuxSession& term, int row, int col);

struct GameSetup {
  std::string rows = "3";
  std::string pieces;  // "" when the question is not expected (3 x 3 boards)
  std::string draws = "n";
  std::string homeRow = "1";
  std::string level = "1";
};
// Answers the set-up questions of a game, each once it is on the screen.
[[nodiscard]] bool TypeSetup(const TmuxSession& term, const GameSetup& setup = {});

// The pieces on the board as the screen shows them: -1 WHITE, 1 BLACK, 0 empty, by board row
// and column 1..n. `top` and `left` are the pane position of the game screen's first cell.
struct SeenBoard {
  int n = 0;
  int cell[7][7] = {};
};
SeenBoard ReadBoard(const TermScreen& screen, int n, bool whiteAtBottom, int top = 1, int left = 1);

}  // namespace zanthe::testing
