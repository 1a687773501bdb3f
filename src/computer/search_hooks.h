// Hook sets for the search (see search_core.h) that need no screen and no keys.
#pragma once

namespace zanthe {

// Every hook of the search, doing nothing: the base of the hook sets that leave out the screen,
// the keys or the trace. It names none of the optional hooks, so a set built on it shares no
// moves and takes no subtrees from the table unless it says how.
struct QuietHooks {
  static void DiscardKeys() {}
  static void Cleared() {}
  static void Poll() {}
  static void Evaluated() {}
  static void Committed() {}
  static void Finished() {}
  static void TraceBoard(int /*ply*/) {}
  static void TraceTry(int /*ply*/, int /*index*/, int /*row*/, int /*col*/, bool /*free*/) {}
  static void TraceProblem(int /*ply*/, int /*index*/, int /*row*/, int /*col*/) {}
  static void TraceWaitForKey() {}
  static void TraceUndo(int /*ply*/) {}
  static void TraceWindow(int /*ply*/) {}
  static void TraceFigures(int /*ply*/) {}
};

// The search without a screen or keys, as the engine tool runs it: no poll can act, so the
// threads share their moves and subtrees met again are taken from the table.
struct ScreenlessHooks : QuietHooks {
  static bool PollsWouldAct(int /*polls*/) { return false; }
  static bool PollsCanBeSkipped(int /*polls*/) { return true; }
};

}  // namespace zanthe
