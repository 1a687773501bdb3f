// The clocks: game time, each side's time, the current move's time and the time of day, counted
// by the one-second timer while a game is in progress.
#include "match/clocks.h"

#include <unistd.h>

#include <cmath>

#include "game/game_context.h"
#include "interface/board_display.h"
#include "interface/colours.h"
#include "interface/message_line.h"
#include "interface/screen_lines.h"
#include "platform/platform.h"

namespace zanthe {

namespace {

constexpr int kTimeOfDayCol = 72;  // on the keys line, and the free memory on line 3
constexpr int kGameTimeCol = 63;
constexpr int kMemoryLine = 3;
constexpr int kClocksCol = 35;       // the sides' clocks on the clock line
constexpr int kMoveClockWidth = 34;  // "CURRENT MOVE:####### SEC" and the space after it
constexpr double kMostInField = 9999999;
// The game time shows hours, minutes and seconds in eight columns, and the time of day follows
// after one blank: past 99 hours the hours start again at 0.
constexpr double kShownSeconds = 100 * 3600;

// Free working memory of the machine in kilobytes, kept within the seven-digit field.
double FreeMemoryFigure() {
  double kb = static_cast<double>(sysconf(_SC_AVPHYS_PAGES)) *
              static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024;
  return kb > kMostInField ? kMostInField : (kb < 0 ? 0 : kb);
}

// A clock counts on until it holds the most the fields and the saved game can, and stays there.
void Advance(double& clock) {
  if (clock < kClockLimit) clock += 1;
}

}  // namespace

void ClockTick() {
  SaveCursorSnapshot();
  ShowTimeOfDay();
  if (ctx.match.clocksRunning) {
    Advance(ctx.gameTime);
    Advance(ctx.sideTime[ctx.sideToMove]);
    Advance(ctx.match.moveTime[ctx.sideToMove]);
    ShowGameTime();
    ShowClockLine();
  }
  RestoreCursorSnapshot();
}

void ShowTimeOfDay() {
  SetColour(ctx.settings.palette->cyan, ctx.settings.bgColour);
  MoveCursor(kKeysLine, kTimeOfDayCol);
  Write(TimeOfDay());
  Normal();
}

void ShowGameTime() {
  SetColour(ctx.settings.palette->magenta, ctx.settings.bgColour);
  MoveCursor(kKeysLine, kGameTimeCol);
  Write(FormatHms(std::fmod(ctx.gameTime, kShownSeconds)));
  Normal();
  if (ctx.settings.traceMode > 0) {
    MoveCursor(kMemoryLine, kTimeOfDayCol);
    WriteFormatted("#######", {FreeMemoryFigure()});
  }
}

void ShowClockLine() {
  MoveCursor(kClockLine, kClocksCol);
  SetColour(ctx.settings.whiteColour, ctx.settings.bgColour);
  WriteFormatted("WHITE:####### SEC", {ctx.sideTime[kWhite]});
  SetColour(ctx.settings.blackColour, ctx.settings.bgColour);
  WriteFormatted("  BLACK:####### SEC", {ctx.sideTime[kBlack]});
  MoveCursor(kClockLine, 1);
  Normal();
  if (!ctx.match.clocksRunning) {
    WriteBlanks(kMoveClockWidth);
  } else {
    SetSideColour(ctx.sideToMove, SideColourMode::kPlain);
    WriteFormatted("CURRENT MOVE:####### SEC", {ctx.match.moveTime[ctx.sideToMove]});
  }
  Normal();
}

}  // namespace zanthe
