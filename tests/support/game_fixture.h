// A game set up directly in the GameContext on the scripted host, for tests that call the rules
// and dialogues without going through the whole program.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace zanthe::testing {

class GameFixture : public ::testing::Test {
 protected:
  // A fresh game of size n with the given piece limit; WHITE's home row at the bottom when
  // flipped; both sides played from the keyboard.
  void NewGame(int n, int pieceLimit, bool flipped = false, bool colour = true,
               ScriptedOptions options = {});
  // Places pieces straight on the game board (and in the placement queues, oldest first).
  void Put(int side, std::vector<std::pair<int, int>> squares);
  // Plays a move for the side to move through the real game code, as the given player type.
  void Play(int row, int col, int who = 1, int score = 0);
  // A 4 x 4 game with five pieces each at most, after five moves (1,1 2,2 1,2 3,3 4,4): move 6,
  // round 3, BLACK to move.
  void PlayFiveMoveOpening();
  std::string Text(int row, int col, int length) const { return host->Text(row, col, length); }
  Cell At(int row, int col) const { return host->At(row, col); }

  TempDir dir;
  std::unique_ptr<ScriptedHost> host;
};

}  // namespace zanthe::testing
