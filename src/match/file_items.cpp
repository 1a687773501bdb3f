/*
 * Readers parse into a local and assign the caller's variable only once every check has passed, so
 * a failed read leaves it unchanged; writers differ in whether they move to a zone first.
 */
#include "match/file_items.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace zanthe {

namespace {

// At column 1 the line is still empty, so its first item gets no break.
void ZoneBreak(TextFile& f) {
  if (f.column > 1) NextZone(f);
}

}  // namespace

bool ReadInt16(TextFile& f, int16_t& value) {
  double v = 0;
  if (!ReadNumber(f, v)) return false;
  v = std::round(v);
  // Tested after rounding and before the cast, which is undefined out of range: 32767.4 passes as
  // 32767, 32767.5 becomes 32768 and fails.
  if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
    return false;
  value = static_cast<int16_t>(v);
  return true;
}

bool ReadInt16In(TextFile& f, int16_t low, int16_t high, int16_t& value) {
  int16_t v = 0;
  if (!ReadInt16(f, v) || v < low || v > high) return false;
  value = v;
  return true;
}

bool ReadFlag(TextFile& f, bool& value) {
  int16_t v = 0;
  if (!ReadInt16(f, v) || (v != -1 && v != 0)) return false;
  value = v == -1;
  return true;
}

bool ReadSingle(TextFile& f, float& value) {
  double v = 0;
  if (!ReadNumber(f, v) || std::fabs(v) > FLT_MAX) return false;
  value = static_cast<float>(v);
  return true;
}

bool ReadSeconds(TextFile& f, double limit, double& value) {
  double v = 0;
  if (!ReadNumber(f, v)) return false;
  v = std::round(v);
  // Negatives pass; ReadTime in the saved game turns them into 0.
  if (v > limit) return false;
  value = v;
  return true;
}

void ZoneInteger(TextFile& f, double value) {
  ZoneBreak(f);
  WriteInteger(f, value);
}

void ZoneSingle(TextFile& f, float value) {
  ZoneBreak(f);
  WriteSingle(f, value);
}

void ZoneFlag(TextFile& f, bool value) {
  // Writes the same -1 and 0 that ReadFlag accepts.
  ZoneInteger(f, value ? -1 : 0);
}

void RunInteger(TextFile& f, double value) {
  WriteInteger(f, value);
}

}  // namespace zanthe
