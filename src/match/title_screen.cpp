// Display detection and the title screen with its spinner.
#include "match/title_screen.h"

#include <cmath>

#include "match/game_context.h"
#include "platform/platform.h"

namespace zanthe {

namespace {

constexpr uint8_t kSpinner[5] = {0, '/', '\\', 179, 196};

void WaitForTick() {
  float t = Seconds();
  while (Seconds() == t) IdleWait();
}

void SpinnerStep(int& index) {
  index = index >= 4 ? 1 : index + 1;
  if (ctx.colorDisplay) SetColour(static_cast<int>(Random() * 7 + 1) + 8);
  WriteChar(kSpinner[index]);
  MoveCursor(CursorRow(), CursorCol() - 1);
  WaitForTick();
}

}  // namespace

void DetectDisplay() {
  ctx.colorDisplay = (EquipmentByte() & 0x30) != 0x30;
  if (CommandLineHas('M')) ctx.colorDisplay = false;
  // C asks for colour; a terminal without colours is drawn in monochrome all the same.
  if (CommandLineHas('C') && HostShowsColour()) ctx.colorDisplay = true;
  SetColourMode(ctx.colorDisplay);
  ctx.soundOn = !CommandLineHas('S');
}

void TitleScreen() {
  if (ctx.colorDisplay)
    SetColour(14, 1, 1);
  else
    SetColour(7, 0, 0);
  ClearScreen();
  MoveCursor(1, 1);
  std::string_view title = "ZANTHE";
  Write(title);
  if (title.back() != '.') Write(".");
  float start = Seconds();
  while (std::fabs(Seconds() - start) < 1.0f) IdleWait();
  MoveCursor(6, 1);
  Write("PRESS SPACE BAR TO BEGIN-");
  int index = 0;
  SpinnerStep(index);
  if (ctx.soundOn) {
    Tone(50, 0.1);
    Tone(0, 0.1);
  }
  DiscardKeys();
  while (PollKey().Empty()) SpinnerStep(index);
}

}  // namespace zanthe
