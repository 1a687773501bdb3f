// VORLIN.SET (players, pause, level, orientation, colours) and VORLIN.SCR (the match tally).
// Reading stops silently at the first error; the values read before it stay, each one checked
// before it is stored, and the rest keep what they held.
#include "match/state_files.h"

#include <cmath>

#include "game/game_context.h"
#include "match/file_items.h"
#include "match/state_file_access.h"
#include "rules/board.h"

namespace zanthe {

namespace {

float LimitedDelay(float delay) {
  return delay < kMinMoveDelay ? kMinMoveDelay : (delay > kMaxMoveDelay ? kMaxMoveDelay : delay);
}
int16_t LimitedLevel(int16_t level) {
  return level < 1 ? 1 : (level > ctx.maxLevel ? ctx.maxLevel : level);
}

bool IsSideColour(int c) {
  return c >= kFirstSideColour && c <= kLastSideColour;
}

}  // namespace

void LimitDelayAndLevel() {
  ctx.moveDelay = LimitedDelay(ctx.moveDelay);
  ctx.level = LimitedLevel(ctx.level);
}

void LimitColours() {
  if (!ctx.colourDisplay) {
    ctx.whiteColour = ctx.palette->cyan;
    ctx.blackColour = ctx.palette->red;
    ctx.neutralColour = ctx.palette->green;
    ctx.lightSquareColour = ctx.palette->white;
    return;
  }
  if (!IsSideColour(ctx.blackColour)) ctx.blackColour = ctx.palette->red;
  if (!IsSideColour(ctx.whiteColour)) ctx.whiteColour = ctx.palette->cyan;
  if (!IsSideColour(ctx.neutralColour)) ctx.neutralColour = ctx.palette->green;
  if (ctx.lightSquareColour != ctx.palette->cyan && ctx.lightSquareColour != ctx.palette->white)
    ctx.lightSquareColour = ctx.palette->white;
  if (ctx.lightSquareColour == ctx.whiteColour)
    ctx.lightSquareColour =
        ctx.lightSquareColour == ctx.palette->white ? ctx.palette->cyan : ctx.palette->white;
}

namespace {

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
  // Any value but 0 is true, as everywhere in the files: WHITE's home row at the bottom.
  double flipped = 0;
  if (!ReadNumber(f, flipped)) return false;
  ctx.boardFlipped = std::round(flipped) != 0;
  int16_t* colours[4] = {&ctx.whiteColour, &ctx.blackColour, &ctx.neutralColour,
                         &ctx.lightSquareColour};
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
  if (!OpenStateFile(f, kSettingsFile, ctx.settingsHold)) return;
  ReadSettings(f);
  EndStateRead(f, kSettingsFile, ctx.settingsHold);
}

void SaveSettings() {
  if (!ctx.settingsRead) return;  // leaving before start-up read them: the file is not ours yet
  const GameContext& g = ctx;
  TextFile f;
  if (!BeginStateWrite(f, kSettingsFile, g.settingsHold)) return;
  ZoneInteger(f, g.playerType[kWhite]);
  ZoneInteger(f, g.playerType[kBlack]);
  ZoneSingle(f, g.moveDelay);
  ZoneInteger(f, g.level);
  EndLine(f);
  ZoneFlag(f, g.boardFlipped);
  EndLine(f);
  ZoneInteger(f, g.whiteColour);
  ZoneInteger(f, g.blackColour);
  ZoneInteger(f, g.neutralColour);
  ZoneInteger(f, g.lightSquareColour);
  EndLine(f);
  EndStateWrite(f, kSettingsFile);
}

void ReadScores(TextFile& f) {
  // A tally below 0 counts as 0 and one above 32767 stays at 32767; reading goes on.
  for (int i = 0; i < 3; ++i) {
    double v = 0;
    if (!ReadNumber(f, v)) return;
    v = std::round(v);
    ctx.matchTally[i] = static_cast<int16_t>(v < 0 ? 0 : (v > kCounterMax ? kCounterMax : v));
  }
}

void LoadScores() {
  ctx.scoresRead = true;
  TextFile f;
  if (!OpenStateFile(f, kScoresFile, ctx.scoresHold)) return;
  ReadScores(f);
  EndStateRead(f, kScoresFile, ctx.scoresHold);
}

void SaveScores() {
  if (!ctx.scoresRead) return;
  TextFile f;
  if (!BeginStateWrite(f, kScoresFile, ctx.scoresHold)) return;
  for (int i = 0; i < 3; ++i) ZoneInteger(f, ctx.matchTally[i]);
  EndLine(f);
  EndStateWrite(f, kScoresFile);
}

void NoteHeldBackStateFiles() {
  NoteHeldBack(kSettingsFile, ctx.settingsHold);
  NoteHeldBack(kScoresFile, ctx.scoresHold);
  NoteHeldBack(kSavedGameFile, ctx.savedGameHold);
}

}  // namespace zanthe
