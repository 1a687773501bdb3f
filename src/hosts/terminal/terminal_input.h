// Turns the bytes a terminal sends into key and mouse events. Pure: no I/O, no clock; the
// caller hands over the bytes of one read() at a time, and the read boundaries carry meaning
// (an ESC at the end of a read is the Esc key, never the start of a sequence still to come).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/host.h"

namespace zanthe {

// PC scan codes of the extended keys.
inline constexpr uint8_t kScanF1 = 59;  // F1..F10 are 59..68
inline constexpr uint8_t kScanF11 = 133;
inline constexpr uint8_t kScanF12 = 134;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPageUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPageDown = 81;
inline constexpr uint8_t kScanInsert = 82;
inline constexpr uint8_t kScanDelete = 83;
inline constexpr uint8_t kScanBackTab = 15;
// Alt + a..z as a PC keyboard reports them.
inline constexpr uint8_t kAltLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                               49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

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
