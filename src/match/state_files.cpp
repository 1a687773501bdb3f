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
  return level < 1 ? 1 : (level > ctx.settings.maxLevel ? ctx.settings.maxLevel : level);
}

bool IsSideColour(int c) {
  return c >= kFirstSideColour && c <= kLastSideColour;
}

}  // namespace

void LimitDelayAndLevel() {
  ctx.settings.moveDelay = LimitedDelay(ctx.settings.moveDelay);
  ctx.settings.level = LimitedLevel(ctx.settings.level);
}

void LimitColours() {
  if (!ctx.settings.colourDisplay) {
    ctx.settings.whiteColour = ctx.settings.palette->cyan;
    ctx.settings.blackColour = ctx.settings.palette->red;
    ctx.settings.neutralColour = ctx.settings.palette->green;
    ctx.settings.lightSquareColour = ctx.settings.palette->white;
    return;
  }
  if (!IsSideColour(ctx.settings.blackColour)) ctx.settings.blackColour = ctx.settings.palette->red;
  if (!IsSideColour(ctx.settings.whiteColour))
    ctx.settings.whiteColour = ctx.settings.palette->cyan;
  if (!IsSideColour(ctx.settings.neutralColour))
    ctx.settings.neutralColour = ctx.settings.palette->green;
  if (ctx.settings.lightSquareColour != ctx.settings.palette->cyan &&
      ctx.settings.lightSquareColour != ctx.settings.palette->white)
    ctx.settings.lightSquareColour = ctx.settings.palette->white;
  if (ctx.settings.lightSquareColour == ctx.settings.whiteColour)
    ctx.settings.lightSquareColour = ctx.settings.lightSquareColour == ctx.settings.palette->white
                                         ? ctx.settings.palette->cyan
                                         : ctx.settings.palette->white;
}

namespace {

// A player type other than KBD or CMP leaves that side as it was.
bool ReadPlayerType(TextFile& f, int side) {
  int16_t v = 0;
  if (!ReadInt16(f, v)) return false;
  if (v == kKbd || v == kCmp) ctx.settings.playerType[side] = v;
  return true;
}

// Reads the settings in file order; false at the first error.
bool ReadSettingsItems(TextFile& f) {
  if (!ReadPlayerType(f, 1) || !ReadPlayerType(f, 2)) return false;
  float delay = 0;
  if (!ReadSingle(f, delay)) return false;
  // Each value is limited as it is stored, so that a file cut short leaves nothing unchecked.
  ctx.settings.moveDelay = LimitedDelay(delay);
  int16_t level = 0;
  if (!ReadInt16(f, level)) return false;
  ctx.settings.level = LimitedLevel(level);
  // Any value but 0 is true, as everywhere in the files: WHITE's home row at the bottom.
  double flipped = 0;
  if (!ReadNumber(f, flipped)) return false;
  ctx.settings.boardFlipped = std::round(flipped) != 0;
  int16_t* colours[4] = {&ctx.settings.whiteColour, &ctx.settings.blackColour,
                         &ctx.settings.neutralColour, &ctx.settings.lightSquareColour};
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
  ctx.match.files.settingsRead = true;
  TextFile f;
  if (!OpenStateFile(f, kSettingsFile, ctx.match.files.settingsHold)) return;
  ReadSettings(f);
  EndStateRead(f, kSettingsFile, ctx.match.files.settingsHold);
}

void SaveSettings() {
  if (!ctx.match.files.settingsRead)
    return;  // leaving before start-up read them: the file is not ours yet
  const MatchSettings& g = ctx.settings;
  TextFile f;
  if (!BeginStateWrite(f, kSettingsFile, ctx.match.files.settingsHold)) return;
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
    ctx.match.tally[i] = static_cast<int16_t>(v < 0 ? 0 : (v > kCounterMax ? kCounterMax : v));
  }
}

void LoadScores() {
  ctx.match.files.scoresRead = true;
  TextFile f;
  if (!OpenStateFile(f, kScoresFile, ctx.match.files.scoresHold)) return;
  ReadScores(f);
  EndStateRead(f, kScoresFile, ctx.match.files.scoresHold);
}

void SaveScores() {
  if (!ctx.match.files.scoresRead) return;
  TextFile f;
  if (!BeginStateWrite(f, kScoresFile, ctx.match.files.scoresHold)) return;
  for (int i = 0; i < 3; ++i) ZoneInteger(f, ctx.match.tally[i]);
  EndLine(f);
  EndStateWrite(f, kScoresFile);
}

void NoteHeldBackStateFiles() {
  NoteHeldBack(kSettingsFile, ctx.match.files.settingsHold);
  NoteHeldBack(kScoresFile, ctx.match.files.scoresHold);
  NoteHeldBack(kSavedGameFile, ctx.match.files.savedGameHold);
}

}  // namespace zanthe
