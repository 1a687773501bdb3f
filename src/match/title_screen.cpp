// Display detection and the title screen with its spinner.
#include "match/title_screen.h"

#include <cmath>

#include "game/game_context.h"
#include "interface/sounds.h"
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
  ctx.colorDisplay = !MonochromeScreen();
  if (CommandLineHas('M')) ctx.colorDisplay = false;
  if (CommandLineHas('C')) ctx.colorDisplay = true;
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
  Beep(kTitleTone, kToneGap);
  DiscardKeys();
  while (PollKey().Empty()) SpinnerStep(index);
}

}  // namespace zanthe
