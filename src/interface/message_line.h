// Each side's message line and the questions asked on it, plus small screen and time services.
#pragma once

#include <cstdint>
#include <string_view>

#include "interface/colours.h"
#include "platform/host.h"
#include "platform/text.h"

namespace zanthe {

struct LinePosition {
  int row;
  int col;
};
LinePosition MessageLinePosition(int side);
void ShowMessage(int side, std::string_view text, SideColourMode mode);
void ClearMessageLine(int side);
// Waits for Y or N (key or click) after a question that ends in "(Y/N)? "; echoes YES or NO in
// the bright colour of echoSide.
char AskYesNo(int echoSide);
void OfferDraw();
void AskResign();
char AskAbortGame();

// The screen from (row, col) to column 80, characters and attributes.
struct LineSave {
  int length = 0;
  Cell cells[kScreenCols];
};
void SaveLine(int row, int col, LineSave& save);
// Writes the saved cells back from (row, col); leaves the cursor after them.
void RestoreLine(int row, int col, const LineSave& save);
// The cursor position and current colour, into and out of storage the caller owns (the F1 and
// F5 handlers keep their own, since other handlers run while they wait for keys).
struct SavedCursor;
void SaveCursor(SavedCursor& saved);
void RestoreCursor(const SavedCursor& saved);
// The same with the one snapshot slot that the other status-line writers share.
void SaveCursorSnapshot();
void RestoreCursorSnapshot();
void WaitSeconds(double seconds);
Text<16> FormatHms(double seconds);

}  // namespace zanthe
