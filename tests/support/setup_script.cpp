/*
 * Adds to a ScriptedHost the key presses that take a game through its title screen and set-up
 * questions, in the order of the prompts; an answer left empty adds no step for its question.
 */
#include "support/setup_script.h"

namespace zanthe::testing {

using H = ScriptedHost;

void AnswerSetup(ScriptedHost& host, const SetupAnswers& a) {
  if (!a.boardRows.empty()) host.OnScreen("NO. OF BOARD ROWS (3,4,5,6)? ", H::Keys(a.boardRows));
  if (!a.pieces.empty()) host.OnScreen("NO. OF PIECES (", H::Keys(a.pieces));
  if (!a.draws.empty()) host.OnScreen("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", H::Keys(a.draws));
  if (!a.homeRow.empty())
    host.OnScreen("WHITE HOME ROW AT TOP (1) OR BOTTOM (2) OF SCREEN? ", H::Keys(a.homeRow));
  if (!a.level.empty()) host.OnScreen("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", H::Keys(a.level));
}

void StartGame(ScriptedHost& host, const SetupAnswers& answers) {
  host.OnScreen("PRESS SPACE BAR TO BEGIN-", H::Keys(" "));
  AnswerSetup(host, answers);
}

}  // namespace zanthe::testing
