// What the computer shows while it thinks: the evaluation counter, the best-move lines, the
// diagnostic line and the wait for a key.
#pragma once

namespace zanthe {

// Marks the counter for its deferred write (the screen shows it when it is next used).
void ShowEvalCount();
void ClearBestLines();
// Best-move line i (1: the move committed, with its expected gain; 2..9: the moves below it).
void ShowBestLine(int i);
// Row 2 cleared, the cursor at its start.
void ShowDiagnosticLine();
// Waits for a fresh key: keys pressed before are dropped.
void WaitForKey();

}  // namespace zanthe
