// The help viewer. Until it is built F5 does nothing.
#include "interface/disphelp.h"

namespace zanthe {

void ShowHelp(bool& settingsReady) {
  settingsReady = true;
}

}  // namespace zanthe
