// Script steps that answer the set-up questions asked before a game.
#pragma once

#include <string>

#include "platform/scripted_host.h"

namespace zanthe::testing {

struct SetUpAnswers {
  char boardRows = '4';     // "3".."6"
  char pieces = '5';        // a label, asked unless the board has 3 rows
  char drawOffers = 'N';    // Y or N
  char homeRow = '1';       // "1" top, "2" bottom
  char level = '1';         // "1".."9"
};

// Adds the steps for one game's questions (the board questions only when `boardQuestions`).
inline void AnswerSetUp(ScriptedHost& host, const SetUpAnswers& a, bool boardQuestions = true) {
  using H = ScriptedHost;
  if (boardQuestions) {
    host.OnScreen("NO. OF BOARD ROWS (3,4,5,6)? ", {H::Key(a.boardRows)});
    if (a.boardRows != '3') host.OnScreen("NO. OF PIECES (", {H::Key(a.pieces)});
  }
  host.OnScreen("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", {H::Key(a.drawOffers)});
  host.OnScreen("WHITE HOME ROW AT TOP (1) OR BOTTOM (2) OF SCREEN? ", {H::Key(a.homeRow)});
  host.OnScreen("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", {H::Key(a.level)});
}

}  // namespace zanthe::testing
