// VORLIN.SET (players, pause, level, orientation, colours) and VORLIN.SCR (the match tally).
// Reading stops silently at the first error; the values read before it stay, each one checked
// before it is stored, and the rest keep what they held.
#include "match/state_files.h"

#include <cmath>

#include "match/file_items.h"
#include "match/game_context.h"
#include "match/state_file_access.h"
#include "rules/board.h"

namespace zanthe {

namespace {

float LimitedDelay(float delay) {
  return delay < 0.1f ? 0.1f : (delay > 9.9f ? 9.9f : delay);
}
int16_t LimitedLevel(int16_t level) {
  return level < 1 ? 1 : (level > ctx.maxLevel ? ctx.maxLevel : level);
}

bool IsSideColour(int c) {
  return c >= 2 && c <= 7;
}

}  // namespace

void LimitDelayAndLevel() {
  ctx.moveDelay = LimitedDelay(ctx.moveDelay);
  ctx.level = LimitedLevel(ctx.level);
}

void LimitColours() {
  if (!ctx.colorDisplay) {
    ctx.whiteColor = ctx.paletteCyan;
    ctx.blackColor = ctx.paletteRed;
    ctx.neutralColor = ctx.paletteGreen;
    ctx.lightSquareColor = ctx.paletteWhite;
    return;
  }
  if (!IsSideColour(ctx.blackColor)) ctx.blackColor = ctx.paletteRed;
  if (!IsSideColour(ctx.whiteColor)) ctx.whiteColor = ctx.paletteCyan;
  if (!IsSideColour(ctx.neutralColor)) ctx.neutralColor = ctx.paletteGreen;
  if (ctx.lightSquareColor != ctx.paletteCyan && ctx.lightSquareColor != ctx.paletteWhite)
    ctx.lightSquareColor = ctx.paletteWhite;
  if (ctx.lightSquareColor == ctx.whiteColor)
    ctx.lightSquareColor =
        ctx.lightSquareColor == ctx.paletteWhite ? ctx.paletteCyan : ctx.paletteWhite;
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
  // Any value but 0 puts the home row at the top, as a true value does everywhere in the files.
  double flipped = 0;
  if (!ReadNumber(f, flipped)) return false;
  ctx.boardFlipped = std::round(flipped) != 0;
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
  if (!OpenStateFile(f, kSettingsFile, ctx.settingsHold)) return;
  ReadSettings(f);
  EndStateRead(f, kSettingsFile, ctx.settingsHold);
}

void SaveSettings() {
  if (!ctx.settingsRead) return;  // leaving before start-up read them: the file is not ours yet
  const GameContext& g = ctx;
  TextFile f;
  if (!BeginStateWrite(f, kSettingsFile, g.settingsHold)) return;
  ZoneInteger(f, g.playerType[1]);
  ZoneInteger(f, g.playerType[2]);
  ZoneSingle(f, g.moveDelay);
  ZoneInteger(f, g.level);
  EndLine(f);
  ZoneFlag(f, g.boardFlipped);
  EndLine(f);
  ZoneInteger(f, g.whiteColor);
  ZoneInteger(f, g.blackColor);
  ZoneInteger(f, g.neutralColor);
  ZoneInteger(f, g.lightSquareColor);
  EndLine(f);
  EndStateWrite(f, kSettingsFile);
}

void ReadScores(TextFile& f) {
  // A tally below 0 counts as 0 and one above 32767 stays at 32767; reading goes on.
  for (int i = 0; i < 3; ++i) {
    double v = 0;
    if (!ReadNumber(f, v)) return;
    v = std::round(v);
    ctx.matchTally[i] = static_cast<int16_t>(v < 0 ? 0 : (v > 32767 ? 32767 : v));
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
