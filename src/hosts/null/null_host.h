// A host with no screen, keyboard or sound, for the screenless engine tool: no input ever
// arrives, nothing is shown, and the clock is the real monotonic clock.
#pragma once

#include "platform/host.h"

namespace zanthe {

const Host& NullHost();

}  // namespace zanthe
