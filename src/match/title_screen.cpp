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
  // The next tick is the first to read more than t.
  while (Seconds() == t) IdleWaitUntil(std::nextafter(static_cast<double>(t), HUGE_VAL));
}

void SpinnerStep(int& index) {
  index = index >= 4 ? 1 : index + 1;
  // A bright colour other than black, drawn afresh for every step.
  constexpr int kColours = 7;
  if (ctx.settings.colourDisplay)
    SetColour(static_cast<int>(Random() * kColours + 1) + kColourPalette.bright);
  WriteChar(kSpinner[index]);
  MoveCursor(CursorRow(), CursorCol() - 1);
  WaitForTick();
}

}  // namespace

void DetectDisplay() {
  ctx.settings.colourDisplay = !MonochromeScreen();
  if (CommandLineHas('M')) ctx.settings.colourDisplay = false;
  // C asks for colour; a terminal without colours is drawn in monochrome all the same.
  if (CommandLineHas('C') && HostShowsColour()) ctx.settings.colourDisplay = true;
  SetColourMode(ctx.settings.colourDisplay);
  ctx.settings.soundOn = !CommandLineHas('S');
}

void TitleScreen() {
  if (ctx.settings.colourDisplay)
    SetColour(text_colour::kYellow, text_colour::kBlue, text_colour::kBlue);
  else
    SetColour(text_colour::kGrey, text_colour::kBlack, text_colour::kBlack);
  ClearScreen();
  MoveCursor(1, 1);
  std::string_view title = "ZANTHE";
  Write(title);
  if (title.back() != '.') Write(".");
  float start = Seconds();
  while (std::fabs(Seconds() - start) < 1.0f) IdleWaitUntil(start + 1.0);
  constexpr int kPromptLine = 6;
  MoveCursor(kPromptLine, 1);
  Write("PRESS SPACE BAR TO BEGIN-");
  int index = 0;
  SpinnerStep(index);
  Beep(kTitleTone, kToneGap);
  DiscardKeys();
  while (PollKey().Empty()) SpinnerStep(index);
}

}  // namespace zanthe
