// Script steps that answer the title screen and the set-up questions of a game.
#pragma once

#include <string>

#include "support/scripted_host.h"

namespace zanthe::testing {

struct SetupAnswers {
  std::string boardRows = "4";  // "" when the question is not expected
  std::string pieces = "5";     // "" when the question is not expected
  std::string draws = "N";      // "" when the question is not expected
  std::string homeRow = "1";    // 1: WHITE at the top
  std::string level = "1";
};

// Answers each question once its prompt is on the screen.
void AnswerSetup(ScriptedHost& host, const SetupAnswers& answers = {});
// The title screen's key, then the set-up questions.
void StartGame(ScriptedHost& host, const SetupAnswers& answers = {});

}  // namespace zanthe::testing
