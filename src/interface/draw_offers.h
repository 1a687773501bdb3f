// Draw offers on the message lines: the computer's offer, and how an offer is answered by the
// computer or by the keyboard player asked.
#pragma once

#include "game/types.h"

namespace zanthe {

// After the computer's search: its offer, if it makes one or the player offered at the prompt.
void ComputerDrawOffer(Board& board);
// The side to move offers a draw; the other side answers. A refusal starts the countdown.
void ResolveDrawOffer(Board& board);

}  // namespace zanthe
