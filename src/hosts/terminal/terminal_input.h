// Turns the bytes a terminal sends into key and mouse events. Pure: no I/O, no clock; the
// caller hands over the bytes of one read() at a time, and the read boundaries carry meaning
// (an ESC at the end of a read is the Esc key, never the start of a sequence still to come).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/host.h"
#include "platform/scan_codes.h"  // the keys the parser reports

namespace zanthe {

// The longest escape sequence the parser keeps when a read ends in the middle of it.
inline constexpr int kMaxPendingInput = 32;

struct InputParser {
  uint8_t buttons = 0;  // mouse buttons held, from the presses and releases seen so far
  uint8_t pending[kMaxPendingInput] = {};
  int pendingLength = 0;  // start of a CSI or SS3 sequence cut off by the end of the last read
};

// Parses the bytes of one read and stores the events in `events` (at most `capacity`; events
// beyond it are dropped). Returns the number stored. Never stores more events than there are
// bytes plus pending bytes. Mouse events carry 1-based terminal cells.
int ParseInput(InputParser& parser, std::string_view bytes, HostInput* events, int capacity);

}  // namespace zanthe
