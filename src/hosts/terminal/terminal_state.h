// The terminal host's state, in one record: what its signal handlers share with it and
// everything it keeps between calls (the terminal's modes and capabilities, the input waiting for
// the game, what the terminal shows).
#pragma once

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include <signal.h>
#include <termios.h>

#include <cstdint>

#include "hosts/terminal/terminal_input.h"
#include "platform/host.h"
#include "platform/input_queue.h"

namespace zanthe {

inline constexpr int kTerminalQueueSize = 1024;
// Room for the sequence that gives the terminal back.
inline constexpr int kSequenceSize = 256;
// The signals of a crash, after which the terminal is given back before the process ends.
inline constexpr int kCrashSignalCount = 5;
inline constexpr int kLogPathSize = 1024;
// The crash note is the log's path in a line of words.
inline constexpr int kCrashNoteSize = kLogPathSize + 76;

// What the signal handlers read and write: each a volatile sig_atomic_t, so that a handler that
// interrupts the game reads it whole.
struct TerminalSignals {
  volatile sig_atomic_t active = 0;        // the terminal is ours and must be given back
  volatile sig_atomic_t mouseOn = 0;       // mouse reporting is switched on
  volatile sig_atomic_t resized = 0;       // SIGWINCH seen, or the terminal must be redrawn
  volatile sig_atomic_t stderrSaved = -1;  // the original stderr while fd 2 is the log
};

// Everything the terminal host keeps between calls, reset when it starts.
struct TerminalHostState {
  TerminalSignals signals;

  // Set up at start, used by the signal handlers too.
  struct termios shellModes {};            // the terminal's modes before we started
  struct termios gameModes {};             // the modes the game runs in
  char leaveSequence[kSequenceSize] = {};  // gives the terminal's screen back (terminfo)
  int leaveLength = 0;
  char enterSequence[64] = {};  // takes it again after a suspend
  int enterLength = 0;
  bool clearAtExit = false;  // no alternate screen: clear the screen on the way out
  bool offerWindow = false;  // the size notice names the window, which could start here
  char logPath[kLogPathSize] = {};
  char crashNote[kCrashNoteSize] = {};  // told on the real stderr after a sanitizer report
  int crashNoteLength = 0;
  struct sigaction oldCrash[kCrashSignalCount] = {};
  struct sigaction oldResize {};
  struct sigaction oldSuspend {};

  // Terminal capabilities.
  SCREEN* screen = nullptr;
  bool utf8 = false;
  bool hasColour = false;   // at least eight colours
  bool bright16 = false;    // sixteen foreground colours and pairs enough for them
  int colourOf[16] = {};    // terminal colour for each curses colour number 0..15
  short pairs[16][8] = {};  // colour pair per (curses foreground, background); 0 = not yet made
  int nextPair = 1;

  // Input.
  InputQueue<kTerminalQueueSize> queue;
  InputParser parser;
  uint8_t deliveredButtons = 0;  // the mouse buttons the game was last told of
  uint8_t ignoredButtons = 0;    // buttons pressed outside the screen: ignored until released
  bool escapeHeld = false;       // a read ended in a lone Esc: it waits for what follows
  double escapeDeadline = 0;     // when the held Esc is taken as the Esc key
  bool hungUp = false;           // the terminal is gone: no more reads
  bool hangUpReported = false;   // kHangUp handed out (only ever once)

  // Drawing.
  ScreenImage image;                     // the latest screen from the platform
  Cell drawn[kScreenRows][kScreenCols];  // what the terminal shows now, pointer included
  int drawnCursorRow = 0;                // where the terminal's cursor was put, 1-based
  int drawnCursorCol = 0;
  bool dirty = true;       // something waits to be drawn
  bool fullRedraw = true;  // draw everything, border included
  bool tooSmall = false;   // the terminal shows the size notice
  bool drawnColour = false;
  int drawnBorder = -1;
  double lastDraw = -1.0;
  int top = 0;  // terminal row and column of the screen's top left cell, 0-based
  int left = 0;
  bool pointerShown = false;
  bool pointerKnown = false;  // a report has told where the pointer is
  int pointerRow = 1;         // 1-based screen cell under the mouse pointer
  int pointerCol = 1;
};

// The one terminal host of the process.
extern TerminalHostState terminalHost;

}  // namespace zanthe
