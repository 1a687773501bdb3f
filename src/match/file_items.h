// Single items of the state files: numbers read with their range checks, and written in the
// files' integer, single-precision, flag and zone forms.
#pragma once

#include <cstdint>

#include "platform/text_file.h"

namespace zanthe {

// Reads a number that must be a whole 16-bit integer after rounding; false on end of file,
// text that is not a number, or a value outside -32768..32767.
bool ReadInt16(TextFile& f, int16_t& value);
// The same, and the value must lie in low..high.
bool ReadInt16In(TextFile& f, int16_t low, int16_t high, int16_t& value);
// A flag as the files hold it: -1 for true, 0 for false; any other value is an error.
bool ReadFlag(TextFile& f, bool& value);
// A single-precision number; false when it does not fit a float.
bool ReadSingle(TextFile& f, float& value);
// A count of whole seconds; false above `limit` (a negative value is returned as it is).
bool ReadSeconds(TextFile& f, double limit, double& value);

// Zone form: each item after the first starts at the next position 1 + 14k of the line.
void ZoneInteger(TextFile& f, double value);
void ZoneSingle(TextFile& f, float value);
void ZoneFlag(TextFile& f, bool value);
// Run form: items follow one another directly.
void RunInteger(TextFile& f, double value);

}  // namespace zanthe
