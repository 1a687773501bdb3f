#include "hosts/terminal/terminal_host.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hosts/terminal/log_file.h"
#include "hosts/terminal/terminal_colours.h"
#include "hosts/terminal/terminal_input.h"
#include "hosts/terminal/terminal_type.h"
#include "platform/cp437.h"
#include "platform/files_not_stored.h"
#include "platform/host_clock.h"
#include "platform/input_queue.h"
#include "platform/stop_signals.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANTHE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZANTHE_ASAN 1
#endif
#ifdef ZANTHE_ASAN
#include <sanitizer/common_interface_defs.h>
#else
// Present when a sanitizer runtime is linked in without AddressSanitizer.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));
#endif
#include <dlfcn.h>

namespace zanthe {
namespace {

constexpr char kMouseOn[] = "\033[?1000h\033[?1002h\033[?1003h\033[?1006h";
constexpr char kMouseOff[] = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";
// The standard window-size request: asks the terminal emulator to become 25 rows of 80.
constexpr char kResizeRequest[] = "\033[8;25;80t";

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kCrashSignalCount = 5;

// The largest terminal the host draws on; a larger one is treated as this size.
constexpr int kMaxRows = 1000;
constexpr int kMaxCols = 1000;

constexpr int kQueueSize = 1024;
// Room for the sequence that gives the terminal back.
constexpr int kSequenceSize = 256;
constexpr double kFrameInterval = 1.0 / 60.0;
// How long a lone Esc at the end of a read waits for the rest of a function key's sequence that a
// slow line cut in two (50 ms apart over ssh is common); short enough that Esc feels instant.
constexpr double kEscapeWait = 0.075;

// ---- State --------------------------------------------------------------------------------------

// What the signal handlers read and write. Reset by ResetState.
struct SignalState {
  volatile sig_atomic_t active = 0;        // the terminal is ours and must be given back
  volatile sig_atomic_t mouseOn = 0;       // mouse reporting is switched on
  volatile sig_atomic_t resized = 0;       // SIGWINCH seen, or the terminal must be redrawn
  volatile sig_atomic_t stderrSaved = -1;  // the original stderr while fd 2 is the log
};

// Everything else the host keeps between calls. Reset by ResetState.
struct TerminalState {
  // Set up at start, used by the signal handlers too.
  struct termios shellModes {};            // the terminal's modes before we started
  struct termios gameModes {};             // the modes the game runs in
  char leaveSequence[kSequenceSize] = {};  // gives the terminal's screen back (terminfo)
  int leaveLength = 0;
  char enterSequence[64] = {};  // takes it again after a suspend
  int enterLength = 0;
  bool clearAtExit = false;  // no alternate screen: clear the screen on the way out
  char logPath[1024] = {};
  char crashNote[1100] = {};  // told on the real stderr after a sanitizer report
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
  InputQueue<kQueueSize> queue;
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

SignalState gSig;
TerminalState gTerm;

void ResetState() {
  gTerm = TerminalState{};
  gSig.active = 0;
  gSig.mouseOn = 0;
  gSig.resized = 1;  // take the size from the terminal itself at the first draw
  gSig.stderrSaved = -1;
}

// ---- Async-signal-safe output and restore ------------------------------------------------------

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<size_t>(n);
  }
}

// Leaves the terminal as it was found: CAN first cancels any escape sequence cut off half-way,
// then mouse reporting off, normal text, the cursor shown, the shell's screen, the shell's modes.
void LeaveTerminal() {
  WriteAll(1, "\030", 1);
  if (gSig.mouseOn) WriteAll(1, kMouseOff, sizeof kMouseOff - 1);
  WriteAll(1, gTerm.leaveSequence, static_cast<size_t>(gTerm.leaveLength));
  tcsetattr(0, TCSANOW, &gTerm.shellModes);
}

// Gives the terminal back using async-signal-safe calls only, for signal handlers and the
// sanitizer's last moments.
void EmergencyRestore() {
  if (!gSig.active) return;
  gSig.active = 0;
  LeaveTerminal();
  gSig.mouseOn = 0;
  if (gSig.stderrSaved >= 0) dup2(gSig.stderrSaved, 2);
}

void OnResizeSignal(int) {
  gSig.resized = 1;
}

void InstallSuspendHandler();

// Ctrl-Z: the terminal goes back to the shell exactly as it was found, the process stops, and
// when it is continued the terminal is taken again and every cell redrawn.
void OnSuspendSignal(int) {
  const int savedErrno = errno;
  const bool active = gSig.active != 0;
  if (active) LeaveTerminal();
  RaiseByDefault(SIGTSTP);  // stops here until SIGCONT
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  InstallSuspendHandler();
  if (active && gSig.active) {
    tcsetattr(0, TCSANOW, &gTerm.gameModes);
    WriteAll(1, gTerm.enterSequence, static_cast<size_t>(gTerm.enterLength));
    if (gSig.mouseOn) WriteAll(1, kMouseOn, sizeof kMouseOn - 1);
    gSig.resized = 1;  // the size may have changed meanwhile; everything is drawn again
  }
  errno = savedErrno;
}

void InstallSuspendHandler() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = OnSuspendSignal;
  sigaction(SIGTSTP, &action, nullptr);
}

int CrashIndex(int signal) {
  for (int i = 0; i < kCrashSignalCount; ++i) {
    if (kCrashSignals[i] == signal) return i;
  }
  return 0;
}

void OnCrashSignal(int signal, siginfo_t* info, void*) {
  EmergencyRestore();
  sigaction(signal, &gTerm.oldCrash[CrashIndex(signal)], nullptr);
  // A fault recurs when the instruction runs again; a signal that was sent is sent again.
  if (info == nullptr || info->si_code <= 0) raise(signal);
}

void OnSanitizerDeath() {
  const bool wasActive = gSig.active != 0;
  EmergencyRestore();
  if (wasActive) WriteAll(2, gTerm.crashNote, static_cast<size_t>(gTerm.crashNoteLength));
}

// A sanitizer report ends the process without signals or exit handlers; have the runtime give
// the terminal back first. GCC's undefined-behaviour runtime is a library of its own with its
// own list of callbacks.
void RegisterWithSanitizers() {
#ifdef ZANTHE_ASAN
  __sanitizer_set_death_callback(OnSanitizerDeath);
#else
  if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(OnSanitizerDeath);
#endif
  using SetDeathCallback = void (*)(void (*)(void));
  if (void* ubsan = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD)) {
    if (void* set = dlsym(ubsan, "__sanitizer_set_death_callback")) {
      reinterpret_cast<SetDeathCallback>(set)(OnSanitizerDeath);
    }
    dlclose(ubsan);
  }
}

// ---- Terminal capabilities --------------------------------------------------------------------

short PairFor(int foreground, int background) {
  short& pair = gTerm.pairs[foreground][background];
  if (pair == 0 && gTerm.nextPair < COLOR_PAIRS && gTerm.nextPair <= 32767) {
    pair = static_cast<short>(gTerm.nextPair++);
    init_extended_pair(pair, gTerm.colourOf[foreground], gTerm.colourOf[background]);
  }
  return pair;
}

bool ValidString(const char* s) {
  return s != nullptr && s != reinterpret_cast<char*>(-1);
}

const char* Capability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  return ValidString(value) ? value : nullptr;
}

// Appends a capability as the terminal is to receive it. The sequences are written directly,
// also from signal handlers, not through the padding routine: a padding mark such as the
// "$<50>" in vt100's clear is left out, since it would otherwise appear on the screen.
void AddCapability(char* sequence, int& length, int size, const char* name) {
  const char* value = Capability(name);
  if (value == nullptr) return;
  char shown[kSequenceSize];
  int n = 0;
  for (const char* p = value; *p != '\0' && n < kSequenceSize; ++p) {
    const char* close = p[0] == '$' && p[1] == '<' ? std::strchr(p, '>') : nullptr;
    if (close != nullptr) {
      p = close;
      continue;
    }
    shown[n++] = *p;
  }
  if (length + n >= size) return;
  std::memcpy(sequence + length, shown, static_cast<size_t>(n));
  length += n;
}

bool MouseCapable() {
  if (Capability("kmous") != nullptr) return true;
  const char* term = std::getenv("TERM");
  if (term == nullptr) return false;
  static constexpr const char* kFamilies[] = {
      "xterm", "screen",  "tmux",  "rxvt",   "alacritty", "foot",  "kitty",   "wezterm", "vte",
      "gnome", "konsole", "putty", "mintty", "st-",       "iterm", "contour", "ghostty"};
  for (const char* family : kFamilies) {
    if (std::strncmp(term, family, std::strlen(family)) == 0) return true;
  }
  return false;
}

// ---- The log file on fd 2 ---------------------------------------------------------------------

void RedirectStderr() {
  std::fflush(stderr);
  const int log = OpenLogFile(gTerm.logPath, sizeof gTerm.logPath);
  if (log < 0) return;
  gSig.stderrSaved = fcntl(2, F_DUPFD_CLOEXEC, 3);
  dup2(log, 2);
  close(log);
  gTerm.crashNoteLength =
      std::snprintf(gTerm.crashNote, sizeof gTerm.crashNote,
                    "zanthe: stopped on a fatal error; the report is in %s\n", gTerm.logPath);
  gTerm.crashNoteLength =
      std::clamp(gTerm.crashNoteLength, 0, static_cast<int>(sizeof gTerm.crashNote) - 1);
}

void RestoreStderr() {
  if (gSig.stderrSaved < 0) return;
  std::fflush(stderr);
  const int saved = gSig.stderrSaved;
  dup2(saved, 2);
  gSig.stderrSaved = -1;
  close(saved);
}

// ---- Signals ----------------------------------------------------------------------------------

// A stuck game that is ended at once gives the terminal back first.
void InstallSignals() {
  InstallStopSignals(EmergencyRestore);
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = OnResizeSignal;
  sigaction(SIGWINCH, &action, &gTerm.oldResize);
  sigaction(SIGTSTP, nullptr, &gTerm.oldSuspend);
  InstallSuspendHandler();
  struct sigaction crash;
  std::memset(&crash, 0, sizeof crash);
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_SIGINFO;
  crash.sa_sigaction = OnCrashSignal;
  for (int i = 0; i < kCrashSignalCount; ++i) {
    sigaction(kCrashSignals[i], &crash, &gTerm.oldCrash[i]);
  }
}

void RemoveSignals() {
  RemoveStopSignals();
  sigaction(SIGWINCH, &gTerm.oldResize, nullptr);
  sigaction(SIGTSTP, &gTerm.oldSuspend, nullptr);
  for (int i = 0; i < kCrashSignalCount; ++i) {
    sigaction(kCrashSignals[i], &gTerm.oldCrash[i], nullptr);
  }
}

void BlockSignals(sigset_t& old) {
  sigset_t set;
  sigemptyset(&set);
  AddStopSignals(set);
  sigaddset(&set, SIGWINCH);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_BLOCK, &set, &old);
}

// ---- Input ------------------------------------------------------------------------------

void ReportHangUp() {
  gTerm.hungUp = true;
  if (gTerm.hangUpReported) return;
  gTerm.hangUpReported = true;
  HostInput event;
  event.kind = HostInput::kHangUp;
  PushFront(gTerm.queue, event);
}

void CollectSignals() {
  if (HangUpSignalled()) ReportHangUp();
  if (TakeStopRequest()) {
    HostInput event;
    event.kind = HostInput::kInterrupt;
    PushFront(gTerm.queue, event);
  }
}

// ---- Drawing ----------------------------------------------------------------------------------

bool TooSmall() {
  return LINES < kScreenRows || COLS < kScreenCols;
}

void CentreScreen() {
  gTerm.top = std::max(0, (LINES - kScreenRows) / 2);
  gTerm.left = std::max(0, (COLS - kScreenCols) / 2);
}

void MakeCell(cchar_t& out, wchar_t glyph, const CellStyle& style, bool colour) {
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.underline) attributes |= A_UNDERLINE;
  if (style.reverse) attributes |= A_REVERSE;
  if (style.blink) attributes |= A_BLINK;
  const short pair = colour ? PairFor(style.foreground, style.background) : 0;
  const wchar_t text[2] = {style.invisible ? L' ' : glyph, L'\0'};
  setcchar(&out, text, attributes, pair, nullptr);
}

wchar_t Glyph(uint8_t ch) {
  if (gTerm.utf8) return static_cast<wchar_t>(Cp437ToUnicode(ch));
  return static_cast<wchar_t>(static_cast<unsigned char>(Cp437ToAscii(ch)));
}

Cell ShownCell(int row, int col) {
  const Cell cell = gTerm.image.cells[row][col];
  if (gTerm.pointerShown && gTerm.pointerKnown && gSig.mouseOn && row == gTerm.pointerRow - 1 &&
      col == gTerm.pointerCol - 1) {
    return Cell{4, static_cast<uint8_t>((cell.attr & 0x70) | 0x0F)};
  }
  return cell;
}

void DrawBorder(bool colour, int border) {
  cchar_t blank;
  CellStyle style;
  style.background = CursesColourOf(border);
  style.foreground = border == 0 ? COLOR_WHITE : COLOR_BLACK;
  MakeCell(blank, L' ', style, colour);
  for (int y = 0; y < LINES; ++y) {
    if (y < gTerm.top || y >= gTerm.top + kScreenRows) {
      mvhline_set(y, 0, &blank, COLS);
      continue;
    }
    if (gTerm.left > 0) mvhline_set(y, 0, &blank, gTerm.left);
    const int right = gTerm.left + kScreenCols;
    if (right < COLS) mvhline_set(y, right, &blank, COLS - right);
  }
}

// The notice shown while the terminal is too small for the screen, word-wrapped to its width.
void DrawSizeMessage() {
  char message[256];
  std::snprintf(message, sizeof message,
                "ZANTHE NEEDS A TERMINAL OF AT LEAST %d x %d (NOW %d x %d).\n"
                "MAKE THE WINDOW LARGER TO GO ON; THE GAME WAITS MEANWHILE.\n"
                "CTRL-C LEAVES AND KEEPS THE GAME FOR THE NEXT START.",
                kScreenCols, kScreenRows, COLS, LINES);
  attrset(A_NORMAL);
  erase();
  int row = 0;
  int col = 0;
  const char* p = message;
  while (*p != '\0' && row < LINES) {
    if (*p == '\n') {
      ++row;
      col = 0;
      ++p;
      continue;
    }
    const char* wordEnd = p;
    while (*wordEnd != '\0' && *wordEnd != ' ' && *wordEnd != '\n') ++wordEnd;
    const int length = static_cast<int>(wordEnd - p);
    if (col > 0 && col + length > COLS) {
      ++row;
      col = 0;
      if (row >= LINES) break;
    }
    mvaddnstr(row, col, p, std::min(length, COLS - col));
    col += length;
    p = wordEnd;
    if (*p == ' ') {
      ++col;
      ++p;
    }
  }
  move(std::min(row, LINES - 1), std::clamp(col, 0, COLS - 1));
}

void TakeResize() {
  if (!gSig.resized) return;
  gSig.resized = 0;
  struct winsize size;
  if (ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    // A huge size from the kernel is drawn as the largest the host allows.
    const int rows = std::min(static_cast<int>(size.ws_row), kMaxRows);
    const int cols = std::min(static_cast<int>(size.ws_col), kMaxCols);
    if (rows != LINES || cols != COLS) resizeterm(rows, cols);
  }
  clearok(curscr, TRUE);  // what the terminal shows after a resize is anyone's guess
  gTerm.fullRedraw = true;
  gTerm.dirty = true;
}

void Draw() {
  if (!gSig.active) return;
  TakeResize();
  gTerm.dirty = false;
  gTerm.lastDraw = MonotonicNow();
  if (TooSmall()) {
    if (!gTerm.tooSmall || gTerm.fullRedraw) {
      DrawSizeMessage();
      refresh();
    }
    gTerm.tooSmall = true;
    gTerm.fullRedraw = false;
    return;
  }
  if (gTerm.tooSmall) {
    gTerm.tooSmall = false;
    gTerm.fullRedraw = true;
  }
  CentreScreen();
  const bool colour = gTerm.image.colourMode && gTerm.hasColour;
  const int border = colour ? (gTerm.image.border & 7) : 0;
  if (colour != gTerm.drawnColour || border != gTerm.drawnBorder) gTerm.fullRedraw = true;
  if (gTerm.fullRedraw) {
    DrawBorder(colour, border);
    gTerm.drawnColour = colour;
    gTerm.drawnBorder = border;
  }
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      const Cell cell = ShownCell(row, col);
      if (!gTerm.fullRedraw && cell == gTerm.drawn[row][col]) continue;
      gTerm.drawn[row][col] = cell;
      cchar_t shown;
      MakeCell(shown, Glyph(cell.ch), StyleOf(cell.attr, colour, gTerm.bright16), colour);
      mvadd_wch(gTerm.top + row, gTerm.left + col, &shown);  // ERR at the bottom right is fine
    }
  }
  gTerm.fullRedraw = false;
  // The terminal's cursor goes where the screen's cursor is, so that typing shows where it goes.
  gTerm.drawnCursorRow = std::clamp(gTerm.image.cursorRow, 1, kScreenRows);
  gTerm.drawnCursorCol = std::clamp(gTerm.image.cursorCol, 1, kScreenCols);
  move(gTerm.top + gTerm.drawnCursorRow - 1, gTerm.left + gTerm.drawnCursorCol - 1);
  refresh();
}

// Ctrl-L: every cell of the terminal drawn again, for when another program wrote over it.
void Repaint() {
  clearok(curscr, TRUE);
  gTerm.fullRedraw = true;
  gTerm.dirty = true;
}

// ---- Host operations --------------------------------------------------------------------------

void Present(const ScreenImage& image, bool changed) {
  if (!gSig.active) return;
  if (changed) {
    gTerm.image = image;
    gTerm.dirty = true;
  } else if (image.cursorRow != gTerm.image.cursorRow || image.cursorCol != gTerm.image.cursorCol) {
    gTerm.image.cursorRow = image.cursorRow;
    gTerm.image.cursorCol = image.cursorCol;
    gTerm.dirty = true;
  }
  if ((gTerm.dirty || gSig.resized) && MonotonicNow() - gTerm.lastDraw >= kFrameInterval) Draw();
}

// A mouse report in screen cells, or false when it is to be ignored: reports outside the
// 80 x 25 screen, and buttons pressed there until they are released.
bool TakeMouse(HostInput& event) {
  const int row = event.row - gTerm.top;
  const int col = event.col - gTerm.left;
  const bool inside = row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
  const uint8_t pressed = static_cast<uint8_t>(event.buttons & ~gTerm.deliveredButtons);
  gTerm.ignoredButtons &= event.buttons;  // a released button counts again
  if (!inside) gTerm.ignoredButtons |= static_cast<uint8_t>(pressed & ~gTerm.ignoredButtons);
  event.buttons = static_cast<uint8_t>(event.buttons & ~gTerm.ignoredButtons);
  const bool releases = (gTerm.deliveredButtons & ~event.buttons) != 0;
  if (!inside && !releases) return false;
  event.row = static_cast<uint8_t>(std::clamp(row, 1, kScreenRows));
  event.col = static_cast<uint8_t>(std::clamp(col, 1, kScreenCols));
  gTerm.deliveredButtons = event.buttons;
  return true;
}

void QueueEscapeKey() {
  HostInput event;
  event.kind = HostInput::kKey;
  event.ch = 27;
  PushBack(gTerm.queue, event);
}

void QueueParsed(const char* bytes, size_t length) {
  HostInput events[kQueueSize];
  const int count = ParseInput(gTerm.parser, std::string_view(bytes, length), events,
                               kQueueSize - gTerm.queue.count);
  // While the size notice hides the screen, keys and clicks are read and dropped unseen.
  const bool hidden = TooSmall();
  for (int i = 0; i < count; ++i) {
    HostInput event = events[i];
    if (event.kind == HostInput::kKey && event.ch == 12) {
      Repaint();
      continue;
    }
    if (event.kind == HostInput::kMouse) {
      if (hidden || !TakeMouse(event)) continue;
      if (!gTerm.pointerKnown || event.row != gTerm.pointerRow || event.col != gTerm.pointerCol) {
        gTerm.pointerKnown = true;
        gTerm.pointerRow = event.row;
        gTerm.pointerCol = event.col;
        if (gTerm.pointerShown) gTerm.dirty = true;
      }
      // A burst of motion reports only needs its last position.
      HostInput* last = LastQueued(gTerm.queue);
      if (event.motion && last != nullptr && last->kind == HostInput::kMouse && last->motion &&
          last->buttons == event.buttons) {
        *last = event;
        continue;
      }
    } else if (hidden) {
      continue;
    }
    PushBack(gTerm.queue, event);
  }
}

void ReadInput() {
  if (gTerm.hungUp) return;
  TakeResize();
  struct pollfd waiting = {0, POLLIN, 0};
  if (::poll(&waiting, 1, 0) <= 0) {
    if (gTerm.escapeHeld && MonotonicNow() >= gTerm.escapeDeadline) {
      gTerm.escapeHeld = false;
      if (!TooSmall()) QueueEscapeKey();
    }
    return;
  }
  // Room for a held Esc in front of the bytes read.
  char buffer[1 + kQueueSize - kMaxPendingInput];
  char* bytes = buffer + 1;
  const ssize_t n = read(0, bytes, sizeof buffer - 1);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
    ReportHangUp();
    return;
  }
  if (n < 0) return;
  size_t length = static_cast<size_t>(n);
  if (gTerm.escapeHeld) {
    gTerm.escapeHeld = false;
    if (bytes[0] == '[' || bytes[0] == 'O') {
      *--bytes = '\033';  // the rest of a sequence that came in two parts
      ++length;
    } else if (!TooSmall()) {
      QueueEscapeKey();  // Esc, then another key: Alt+digit needs both in one read
    }
  }
  // A lone Esc at the end of a read may be a function key cut in two by a slow line: it waits a
  // moment for the rest of its sequence before it counts as the Esc key.
  if (bytes[length - 1] == '\033') {
    --length;
    gTerm.escapeHeld = true;
    gTerm.escapeDeadline = MonotonicNow() + kEscapeWait;
  }
  if (length > 0) QueueParsed(bytes, length);
}

bool Poll(HostInput& input) {
  if (!gSig.active) return false;
  CollectSignals();
  if (gTerm.queue.count == 0) ReadInput();
  return PopFront(gTerm.queue, input);
}

void Idle(double seconds) {
  if (!gSig.active) return;
  if (gTerm.dirty || gSig.resized) Draw();
  if (gTerm.queue.count > 0) return;
  sigset_t old;
  BlockSignals(old);
  const bool signalled =
      gSig.resized || (HangUpSignalled() && !gTerm.hangUpReported) || StopRequestWaiting();
  if (gTerm.escapeHeld)
    seconds = std::min(seconds, std::max(0.0, gTerm.escapeDeadline - MonotonicNow()));
  if (!signalled && seconds > 0) {
    const double wait = std::min(seconds, 3600.0);
    timespec timeout;
    timeout.tv_sec = static_cast<time_t>(wait);
    timeout.tv_nsec = static_cast<long>((wait - static_cast<double>(timeout.tv_sec)) * 1e9);
    struct pollfd waiting = {0, POLLIN, 0};
    ppoll(&waiting, gTerm.hungUp ? 0 : 1, &timeout, &old);
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

bool MouseStart() {
  if (!gSig.active || gTerm.hungUp) return false;
  if (!MouseCapable()) return false;
  if (!gSig.mouseOn) {
    refresh();
    std::fflush(stdout);
    WriteAll(1, kMouseOn, sizeof kMouseOn - 1);
    gSig.mouseOn = 1;
  }
  return true;
}

void MousePointer(bool shown) {
  if (shown != gTerm.pointerShown) gTerm.dirty = true;
  gTerm.pointerShown = shown;
}

void Exit(int code) {
  EndHostProcess(code, BlockSignals, StopTerminalHost);
}

void StopAtExit() {
  StopTerminalHost();
}

}  // namespace

void EnsureStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is the missing one.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

bool StartTerminalHost(Host& out, std::string& error) {
  if (gSig.active) {
    error = "the terminal host is already running";
    return false;
  }
  if (!isatty(0) || !isatty(1)) {
    error = "standard input and output must both be a terminal";
    return false;
  }
  if (!TerminalTypeUsable(error)) return false;
  ResetState();
  std::setlocale(LC_ALL, "");
  gTerm.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (tcgetattr(0, &gTerm.shellModes) != 0) {
    error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  struct winsize size;
  const bool sized = ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0;
  const bool smallAtStart = sized && (size.ws_row < kScreenRows || size.ws_col < kScreenCols);
  const bool hugeAtStart = sized && (size.ws_row > kMaxRows || size.ws_col > kMaxCols);

  // Our handlers go in before ncurses starts, so that it leaves these signals to us.
  InstallSignals();
  // Curses takes the window's size, or in a huge window the largest size the host draws, so
  // that it never allocates in proportion.
  if (hugeAtStart) {
    char rows[16];
    char cols[16];
    std::snprintf(rows, sizeof rows, "%d", std::min(static_cast<int>(size.ws_row), kMaxRows));
    std::snprintf(cols, sizeof cols, "%d", std::min(static_cast<int>(size.ws_col), kMaxCols));
    setenv("LINES", rows, 1);
    setenv("COLUMNS", cols, 1);
    use_tioctl(FALSE);
  } else {
    use_tioctl(TRUE);
  }
  gTerm.screen = newterm(nullptr, stdout, stdin);
  if (gTerm.screen == nullptr) {
    RemoveSignals();
    const char* term = std::getenv("TERM");
    error = std::string("cannot drive this terminal (TERM=") + (term ? term : "unset") +
            "): its type is unknown";
    return false;
  }
  set_term(gTerm.screen);
  cbreak();  // no line editing, but Ctrl-C still raises SIGINT
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  struct termios modes;
  tcgetattr(0, &modes);
  // Ctrl-S and Ctrl-Q are keys, not flow control; Enter reads as CR; Ctrl-V and Ctrl-O plain.
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR);
  modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(0, TCSANOW, &modes);
  gTerm.gameModes = modes;
  def_prog_mode();
  curs_set(1);

  if (has_colors() && start_color() == OK && COLORS >= 8) {
    gTerm.hasColour = true;
    // Colour pair 0 and monochrome text use the terminal's own default colours.
    use_default_colors();
    gTerm.bright16 = COLORS >= 16 && COLOR_PAIRS > 16 * 8 - 8;
    const bool direct = tigetflag(const_cast<char*>("RGB")) > 0 || COLORS >= 0x1000000;
    if (ChooseTerminalColours(direct, COLORS, gTerm.colourOf)) gTerm.bright16 = true;
  }

  // Leaving: normal text, the screen cleared (nothing of the game may stay behind), the cursor
  // shown, the keypad in its normal mode, the shell's screen.
  AddCapability(gTerm.leaveSequence, gTerm.leaveLength, sizeof gTerm.leaveSequence, "sgr0");
  AddCapability(gTerm.leaveSequence, gTerm.leaveLength, sizeof gTerm.leaveSequence, "clear");
  AddCapability(gTerm.leaveSequence, gTerm.leaveLength, sizeof gTerm.leaveSequence, "cnorm");
  AddCapability(gTerm.leaveSequence, gTerm.leaveLength, sizeof gTerm.leaveSequence, "rmkx");
  if (Capability("rmcup") != nullptr && Capability("smcup") != nullptr) {
    AddCapability(gTerm.leaveSequence, gTerm.leaveLength, sizeof gTerm.leaveSequence, "rmcup");
    AddCapability(gTerm.enterSequence, gTerm.enterLength, sizeof gTerm.enterSequence, "smcup");
  } else {
    // Without a second screen the shell's prompt would land inside the old board.
    gTerm.clearAtExit = true;
  }

  RedirectStderr();
  gSig.active = 1;
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(StopAtExit);
    atExitRegistered = true;
  }
  RegisterWithSanitizers();
  LogLine("zanthe: terminal host started (TERM=%s, %s, %d colours, %d pairs)",
          std::getenv("TERM") ? std::getenv("TERM") : "unset",
          gTerm.utf8 ? "UTF-8" : "ASCII glyphs", gTerm.hasColour ? COLORS : 0,
          gTerm.hasColour ? COLOR_PAIRS : 0);
  // A terminal smaller than the screen is asked once, at the start, to become 80 x 25; many
  // emulators do, the rest ignore it.
  if (smallAtStart) WriteAll(1, kResizeRequest, sizeof kResizeRequest - 1);

  const char* noColour = std::getenv("NO_COLOR");
  const bool monochrome = !gTerm.hasColour || (noColour != nullptr && noColour[0] != '\0');

  out = Host{};
  out.now = MonotonicNow;
  out.secondsSinceMidnight = LocalSecondsSinceMidnight;
  out.poll = Poll;
  out.idle = Idle;
  out.present = Present;
  out.sound = nullptr;
  out.mouseStart = MouseStart;
  out.mousePointer = MousePointer;
  out.exit = Exit;
  out.exitBegins = StopSignalsExitBegins;
  out.monochrome = monochrome;
  out.canShowColour = gTerm.hasColour;
  return true;
}

void StopTerminalHost() {
  if (!gSig.active) return;
  sigset_t old;
  BlockSignals(old);
  // The game's screen is cleared before it is left: some terminals (tmux after a resize) carry
  // part of the second screen over to the shell's. After a hang-up these writes fail at once.
  attrset(A_NORMAL);
  erase();
  refresh();
  std::fflush(stdout);
  if (gSig.mouseOn) WriteAll(1, kMouseOff, sizeof kMouseOff - 1);
  gSig.mouseOn = 0;
  endwin();
  if (gTerm.clearAtExit) {
    char clear[kSequenceSize];
    int length = 0;
    AddCapability(clear, length, kSequenceSize, "clear");
    WriteAll(1, clear, static_cast<size_t>(length));
  }
  tcsetattr(0, TCSADRAIN, &gTerm.shellModes);
  delscreen(gTerm.screen);
  gTerm.screen = nullptr;
  gSig.active = 0;
  RestoreStderr();
  RemoveSignals();
  // Signals that came during the exit wait for the caller, which ends by the first of them.
  if (ExitSignal() == 0) sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace zanthe
