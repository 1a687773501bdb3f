// The key poll of the search, inline because it runs before every fourth move tried: a
// confirmed quit stops the search; a waiting key is answered by AnswerSearchKey.
#pragma once

#include "game/game_context.h"
#include "platform/platform.h"

namespace zanthe {

// Esc (stop, perhaps accepting the best move so far) and "!" (abandon the game); other keys
// are dropped.
void AnswerSearchKey(const KeyPress& key);

inline void PollSearchKeysNow() {
  if (ctx.match.quitRequested) {
    ctx.search.abortReason = StopReason::kQuit;
    ctx.search.abortSearch = true;
    return;
  }
  const KeyPress key = PollKey();
  if (!key.Empty()) AnswerSearchKey(key);
}

}  // namespace zanthe
