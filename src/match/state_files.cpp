// VORLIN.SET (players, pause, level, orientation, colours) and VORLIN.SCR (the match tally).
// Reading stops silently at the first error; the values read before it stay, each one checked
// before it is stored, and the rest keep what they held.
#include "match/state_files.h"

#include "game/game_context.h"
#include "match/file_items.h"
#include "rules/board.h"

namespace zanthe {

namespace {

constexpr const char* kSettingsFile = "VORLIN.SET";
constexpr const char* kScoresFile = "VORLIN.SCR";

float LimitedDelay(float delay) {
  return delay < 0.1f ? 0.1f : (delay > 9.9f ? 9.9f : delay);
}
int16_t LimitedLevel(int16_t level) {
  return level < 1 ? 1 : (level > ctx.maxLevel ? ctx.maxLevel : level);
}

void LimitDelayAndLevel() {
  ctx.moveDelay = LimitedDelay(ctx.moveDelay);
  ctx.level = LimitedLevel(ctx.level);
}

bool IsSideColour(int c) {
  return c >= 2 && c <= 7;
}

// The colour rules shared by loading and saving.
void LimitColours() {
  if (!ctx.colorDisplay) {
    ctx.whiteColor = ctx.palette->cyan;
    ctx.blackColor = ctx.palette->red;
    ctx.neutralColor = ctx.palette->green;
    ctx.lightSquareColor = ctx.palette->white;
    return;
  }
  if (!IsSideColour(ctx.blackColor)) ctx.blackColor = ctx.palette->red;
  if (!IsSideColour(ctx.whiteColor)) ctx.whiteColor = ctx.palette->cyan;
  if (!IsSideColour(ctx.neutralColor)) ctx.neutralColor = ctx.palette->green;
  if (ctx.lightSquareColor != ctx.palette->cyan && ctx.lightSquareColor != ctx.palette->white)
    ctx.lightSquareColor = ctx.palette->white;
  if (ctx.lightSquareColor == ctx.whiteColor)
    ctx.lightSquareColor =
        ctx.lightSquareColor == ctx.palette->white ? ctx.palette->cyan : ctx.palette->white;
}

// A player type other than KBD or CMP leaves that side as it was.
bool ReadPlayerType(TextFile& f, int side) {
  int16_t v = 0;
  if (!ReadInt16(f, v)) return false;
  if (v == kKbd || v == kCmp) ctx.playerType[side] = v;
  return true;
}

// Reads the settings in file order; false at the first error.
bool ReadSettingsItems(TextFile& f) {
  if (!ReadPlayerType(f, 1) || !ReadPlayerType(f, 2)) return false;
  float delay = 0;
  if (!ReadSingle(f, delay)) return false;
  // Each value is limited as it is stored, so that a file cut short leaves nothing unchecked.
  ctx.moveDelay = LimitedDelay(delay);
  int16_t level = 0;
  if (!ReadInt16(f, level)) return false;
  ctx.level = LimitedLevel(level);
  if (!ReadFlag(f, ctx.boardFlipped)) return false;
  int16_t* colours[4] = {&ctx.whiteColor, &ctx.blackColor, &ctx.neutralColor,
                         &ctx.lightSquareColor};
  for (int16_t* colour : colours) {
    if (!ReadInt16(f, *colour)) return false;
  }
  return true;
}

}  // namespace

void ReadSettings(TextFile& f) {
  ReadSettingsItems(f);
  LimitColours();
}

void LoadSettings() {
  ctx.settingsRead = true;
  TextFile f;
  if (!OpenForRead(f, kSettingsFile)) return;
  ReadSettings(f);
  Close(f);
}

void SaveSettings() {
  if (!ctx.settingsRead) return;  // leaving before start-up read them: the file is not ours yet
  TextFile f;
  if (!OpenForWrite(f, kSettingsFile)) return;
  ZoneInteger(f, ctx.playerType[1]);
  ZoneInteger(f, ctx.playerType[2]);
  ZoneSingle(f, ctx.moveDelay);
  ZoneInteger(f, ctx.level);
  EndLine(f);
  LimitDelayAndLevel();
  ZoneFlag(f, ctx.boardFlipped);
  EndLine(f);
  LimitColours();
  ZoneInteger(f, ctx.whiteColor);
  ZoneInteger(f, ctx.blackColor);
  ZoneInteger(f, ctx.neutralColor);
  ZoneInteger(f, ctx.lightSquareColor);
  EndLine(f);
  Close(f);
}

void ReadScores(TextFile& f) {
  for (int i = 0; i < 3; ++i)
    if (!ReadInt16In(f, 0, 32767, ctx.matchTally[i])) return;
}

void LoadScores() {
  ctx.scoresRead = true;
  TextFile f;
  if (!OpenForRead(f, kScoresFile)) return;
  ReadScores(f);
  Close(f);
}

void SaveScores() {
  if (!ctx.scoresRead) return;
  TextFile f;
  if (!OpenForWrite(f, kScoresFile)) return;
  for (int i = 0; i < 3; ++i) ZoneInteger(f, ctx.matchTally[i]);
  EndLine(f);
  Close(f);
}

}  // namespace zanthe
