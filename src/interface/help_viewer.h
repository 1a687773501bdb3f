// The help viewer: VORLIN.DOC in a window over rows 1 to 22, twenty lines a page.
#pragma once

namespace zanthe {

// Shows the instructions until Esc; `settingsReady` tells whether the viewer's colours were
// chosen already (they are chosen once, on the first call).
void ShowHelp(bool& settingsReady);

// Where VORLIN.DOC is looked for when the current directory has none. By default: the data
// directory beside the program, the compiled-in data directory, then the source tree. Once set
// here, exactly these two (null or empty: not looked at).
void SetHelpDirectories(const char* installed, const char* source);

}  // namespace zanthe
