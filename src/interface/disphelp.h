// The help viewer: VORLIN.DOC in a window over rows 1 to 22, twenty lines a page.
#pragma once

namespace zanthe {

void ShowHelp(bool& settingsReady);

}  // namespace zanthe
