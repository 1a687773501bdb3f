// What the interface keeps in the context: the mouse as last read, the one cursor snapshot the
// status-line writers share, and a draw offer waiting for its answer.
#pragma once

#include <cstdint>

#include "platform/attribute.h"

namespace zanthe {

// A cursor position and colour, stored by SaveCursor and written back by RestoreCursor.
struct SavedCursor {
  int row = 1;
  int col = 1;
  uint8_t attr = kPlainAttribute;
};

struct MouseState {
  bool present = false;
  bool cursorShown = false;
  int16_t buttons = 0;  // as last read by MouseRead
  int16_t col = 1;
  int16_t row = 1;
};

struct InterfaceState {
  MouseState mouse;
  // The cursor snapshot (SaveCursorSnapshot): one slot, so one writer's save and restore never
  // enclose another's.
  SavedCursor snapshot;
  // An offer of the side to move, to be answered before its move; lives for one move.
  bool drawOfferPending = false;
};

}  // namespace zanthe
