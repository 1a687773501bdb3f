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
#include <limits>

#include "hosts/terminal/terminal_colours.h"
#include "hosts/terminal/terminal_input.h"
#include "hosts/terminal/terminal_state.h"
#include "hosts/terminal/terminal_type.h"
#include "platform/cp437.h"
#include "platform/files_not_stored.h"
#include "platform/host_clock.h"
#include "platform/input_queue.h"
#include "platform/log_file.h"
#include "platform/scan_codes.h"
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
// Present when a sanitizer runtime is linked in without AddressSanitizer. The name is the
// runtime's own, reserved as it is.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));
#endif
#include <dlfcn.h>

namespace zanthe {

TerminalHostState terminalHost;

namespace {

constexpr char kMouseOn[] = "\033[?1000h\033[?1002h\033[?1003h\033[?1006h";
constexpr char kMouseOff[] = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";
// The standard window-size request: asks the terminal emulator to become 25 rows of 80.
constexpr char kResizeRequest[] = "\033[8;25;80t";

constexpr int kCrashSignals[kCrashSignalCount] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The largest terminal the host draws on; a larger one is treated as this size.
constexpr int kMaxRows = 1000;
constexpr int kMaxCols = 1000;

constexpr double kFramesPerSecond = 60;
constexpr double kFrameInterval = 1.0 / kFramesPerSecond;
// The longest the host sleeps in one wait; the platform asks again.
constexpr double kLongestWait = 3600;
// Ctrl-L, which redraws every cell.
constexpr uint8_t kCtrlL = 12;
// How long a lone Esc at the end of a read waits for the rest of a function key's sequence that a
// slow line cut in two (50 ms apart over ssh is common); short enough that Esc feels instant.
constexpr double kEscapeWait = 0.075;

void ResetState() {
  terminalHost = TerminalHostState{};
  terminalHost.signals.resized = 1;  // take the size from the terminal itself at the first draw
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
  if (terminalHost.signals.mouseOn) WriteAll(1, kMouseOff, sizeof kMouseOff - 1);
  WriteAll(1, terminalHost.leaveSequence, static_cast<size_t>(terminalHost.leaveLength));
  tcsetattr(0, TCSANOW, &terminalHost.shellModes);
}

// Gives the terminal back using async-signal-safe calls only, for signal handlers and the
// sanitizer's last moments.
void EmergencyRestore() {
  if (!terminalHost.signals.active) return;
  terminalHost.signals.active = 0;
  LeaveTerminal();
  terminalHost.signals.mouseOn = 0;
  if (terminalHost.signals.stderrSaved >= 0) dup2(terminalHost.signals.stderrSaved, 2);
}

void OnResizeSignal(int) {
  terminalHost.signals.resized = 1;
}

void InstallSuspendHandler();

// Ctrl-Z: the terminal goes back to the shell exactly as it was found, the process stops, and
// when it is continued the terminal is taken again and every cell redrawn.
void OnSuspendSignal(int) {
  const int savedErrno = errno;
  const bool active = terminalHost.signals.active != 0;
  if (active) LeaveTerminal();
  RaiseByDefault(SIGTSTP);  // stops here until SIGCONT
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  InstallSuspendHandler();
  if (active && terminalHost.signals.active) {
    tcsetattr(0, TCSANOW, &terminalHost.gameModes);
    WriteAll(1, terminalHost.enterSequence, static_cast<size_t>(terminalHost.enterLength));
    if (terminalHost.signals.mouseOn) WriteAll(1, kMouseOn, sizeof kMouseOn - 1);
    terminalHost.signals.resized =
        1;  // the size may have changed meanwhile; everything is drawn again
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
  sigaction(signal, &terminalHost.oldCrash[CrashIndex(signal)], nullptr);
  // A fault recurs when the instruction runs again; a signal that was sent is sent again.
  if (info == nullptr || info->si_code <= 0) raise(signal);
}

void OnSanitizerDeath() {
  const bool wasActive = terminalHost.signals.active != 0;
  EmergencyRestore();
  if (wasActive)
    WriteAll(2, terminalHost.crashNote, static_cast<size_t>(terminalHost.crashNoteLength));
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
  short& pair = terminalHost.pairs[foreground][background];
  if (pair == 0 && terminalHost.nextPair < COLOR_PAIRS &&
      terminalHost.nextPair <= std::numeric_limits<short>::max()) {
    pair = static_cast<short>(terminalHost.nextPair++);
    init_extended_pair(pair, terminalHost.colourOf[foreground], terminalHost.colourOf[background]);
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
  const int saved = StandardErrorToLog(terminalHost.logPath, sizeof terminalHost.logPath);
  if (saved < 0) return;
  terminalHost.signals.stderrSaved = saved;
  terminalHost.crashNoteLength = std::snprintf(
      terminalHost.crashNote, sizeof terminalHost.crashNote,
      "zanthe: stopped on a fatal error; the report is in %s\n", terminalHost.logPath);
  terminalHost.crashNoteLength = std::clamp(terminalHost.crashNoteLength, 0,
                                            static_cast<int>(sizeof terminalHost.crashNote) - 1);
}

void RestoreStderr() {
  const int saved = terminalHost.signals.stderrSaved;
  terminalHost.signals.stderrSaved = -1;
  RestoreStandardError(saved);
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
  sigaction(SIGWINCH, &action, &terminalHost.oldResize);
  sigaction(SIGTSTP, nullptr, &terminalHost.oldSuspend);
  InstallSuspendHandler();
  struct sigaction crash;
  std::memset(&crash, 0, sizeof crash);
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_SIGINFO;
  crash.sa_sigaction = OnCrashSignal;
  for (int i = 0; i < kCrashSignalCount; ++i) {
    sigaction(kCrashSignals[i], &crash, &terminalHost.oldCrash[i]);
  }
}

void RemoveSignals() {
  RemoveStopSignals();
  sigaction(SIGWINCH, &terminalHost.oldResize, nullptr);
  sigaction(SIGTSTP, &terminalHost.oldSuspend, nullptr);
  for (int i = 0; i < kCrashSignalCount; ++i) {
    sigaction(kCrashSignals[i], &terminalHost.oldCrash[i], nullptr);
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
  terminalHost.hungUp = true;
  if (terminalHost.hangUpReported) return;
  terminalHost.hangUpReported = true;
  HostInput event;
  event.kind = HostInput::kHangUp;
  PushFront(terminalHost.queue, event);
}

void CollectSignals() {
  if (HangUpSignalled()) ReportHangUp();
  if (TakeStopRequest()) {
    HostInput event;
    event.kind = HostInput::kInterrupt;
    PushFront(terminalHost.queue, event);
  }
}

// ---- Drawing ----------------------------------------------------------------------------------

bool TooSmall() {
  return LINES < kScreenRows || COLS < kScreenCols;
}

void CentreScreen() {
  terminalHost.top = std::max(0, (LINES - kScreenRows) / 2);
  terminalHost.left = std::max(0, (COLS - kScreenCols) / 2);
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
  if (terminalHost.utf8) return static_cast<wchar_t>(Cp437ToUnicode(ch));
  return static_cast<wchar_t>(static_cast<unsigned char>(Cp437ToAscii(ch)));
}

Cell ShownCell(int row, int col) {
  const Cell cell = terminalHost.image.cells[row][col];
  if (terminalHost.pointerShown && terminalHost.pointerKnown && terminalHost.signals.mouseOn &&
      row == terminalHost.pointerRow - 1 && col == terminalHost.pointerCol - 1) {
    return PointerCell(cell);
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
    if (y < terminalHost.top || y >= terminalHost.top + kScreenRows) {
      mvhline_set(y, 0, &blank, COLS);
      continue;
    }
    if (terminalHost.left > 0) mvhline_set(y, 0, &blank, terminalHost.left);
    const int right = terminalHost.left + kScreenCols;
    if (right < COLS) mvhline_set(y, right, &blank, COLS - right);
  }
}

// The notice shown while the terminal is too small for the screen, word-wrapped to its width.
void DrawSizeMessage() {
  constexpr size_t kLongestNotice = 384;  // the notice with the numbers and the window's line
  char message[kLongestNotice];
  std::snprintf(message, sizeof message,
                "ZANTHE NEEDS A TERMINAL OF AT LEAST %d x %d (NOW %d x %d).\n"
                "MAKE THE WINDOW LARGER TO GO ON; THE GAME WAITS MEANWHILE.\n"
                "CTRL-C LEAVES AND KEEPS THE GAME FOR THE NEXT START.%s",
                kScreenCols, kScreenRows, COLS, LINES,
                terminalHost.offerWindow
                    ? "\nzanthe --window SHOWS THE GAME AT ITS SIZE, IN A WINDOW OF ITS OWN."
                    : "");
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
  if (!terminalHost.signals.resized) return;
  terminalHost.signals.resized = 0;
  struct winsize size;
  if (ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    // A huge size from the kernel is drawn as the largest the host allows.
    const int rows = std::min(static_cast<int>(size.ws_row), kMaxRows);
    const int cols = std::min(static_cast<int>(size.ws_col), kMaxCols);
    if (rows != LINES || cols != COLS) resizeterm(rows, cols);
  }
  clearok(curscr, TRUE);  // what the terminal shows after a resize is anyone's guess
  terminalHost.fullRedraw = true;
  terminalHost.dirty = true;
}

void Draw() {
  if (!terminalHost.signals.active) return;
  TakeResize();
  terminalHost.dirty = false;
  terminalHost.lastDraw = MonotonicNow();
  if (TooSmall()) {
    if (!terminalHost.tooSmall || terminalHost.fullRedraw) {
      DrawSizeMessage();
      refresh();
    }
    terminalHost.tooSmall = true;
    terminalHost.fullRedraw = false;
    return;
  }
  if (terminalHost.tooSmall) {
    terminalHost.tooSmall = false;
    terminalHost.fullRedraw = true;
  }
  CentreScreen();
  const bool colour = terminalHost.image.colourMode && terminalHost.hasColour;
  const int border = colour ? (terminalHost.image.border & 7) : 0;
  if (colour != terminalHost.drawnColour || border != terminalHost.drawnBorder)
    terminalHost.fullRedraw = true;
  if (terminalHost.fullRedraw) {
    DrawBorder(colour, border);
    terminalHost.drawnColour = colour;
    terminalHost.drawnBorder = border;
  }
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      const Cell cell = ShownCell(row, col);
      if (!terminalHost.fullRedraw && cell == terminalHost.drawn[row][col]) continue;
      terminalHost.drawn[row][col] = cell;
      cchar_t shown;
      MakeCell(shown, Glyph(cell.ch), StyleOf(cell.attr, colour, terminalHost.bright16), colour);
      mvadd_wch(terminalHost.top + row, terminalHost.left + col,
                &shown);  // ERR at the bottom right is fine
    }
  }
  terminalHost.fullRedraw = false;
  // The terminal's cursor goes where the screen's cursor is, so that typing shows where it goes.
  terminalHost.drawnCursorRow = std::clamp(terminalHost.image.cursorRow, 1, kScreenRows);
  terminalHost.drawnCursorCol = std::clamp(terminalHost.image.cursorCol, 1, kScreenCols);
  move(terminalHost.top + terminalHost.drawnCursorRow - 1,
       terminalHost.left + terminalHost.drawnCursorCol - 1);
  refresh();
}

// Ctrl-L: every cell of the terminal drawn again, for when another program wrote over it.
void Repaint() {
  clearok(curscr, TRUE);
  terminalHost.fullRedraw = true;
  terminalHost.dirty = true;
}

// ---- Host operations --------------------------------------------------------------------------

void Present(const ScreenImage& image, bool changed) {
  if (!terminalHost.signals.active) return;
  if (changed) {
    terminalHost.image = image;
    terminalHost.dirty = true;
  } else if (image.cursorRow != terminalHost.image.cursorRow ||
             image.cursorCol != terminalHost.image.cursorCol) {
    terminalHost.image.cursorRow = image.cursorRow;
    terminalHost.image.cursorCol = image.cursorCol;
    terminalHost.dirty = true;
  }
  if ((terminalHost.dirty || terminalHost.signals.resized) &&
      MonotonicNow() - terminalHost.lastDraw >= kFrameInterval)
    Draw();
}

// A mouse report in screen cells, or false when it is to be ignored: reports outside the
// 80 x 25 screen, and buttons pressed there until they are released.
bool TakeMouse(HostInput& event) {
  const int row = event.row - terminalHost.top;
  const int col = event.col - terminalHost.left;
  const bool inside = row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
  const uint8_t pressed = static_cast<uint8_t>(event.buttons & ~terminalHost.deliveredButtons);
  terminalHost.ignoredButtons &= event.buttons;  // a released button counts again
  if (!inside)
    terminalHost.ignoredButtons |= static_cast<uint8_t>(pressed & ~terminalHost.ignoredButtons);
  event.buttons = static_cast<uint8_t>(event.buttons & ~terminalHost.ignoredButtons);
  const bool releases = (terminalHost.deliveredButtons & ~event.buttons) != 0;
  if (!inside && !releases) return false;
  event.row = static_cast<uint8_t>(std::clamp(row, 1, kScreenRows));
  event.col = static_cast<uint8_t>(std::clamp(col, 1, kScreenCols));
  terminalHost.deliveredButtons = event.buttons;
  return true;
}

void QueueEscapeKey() {
  HostInput event;
  event.kind = HostInput::kKey;
  event.ch = kEscKey;
  PushBack(terminalHost.queue, event);
}

void QueueParsed(const char* bytes, size_t length) {
  HostInput events[kTerminalQueueSize];
  const int count = ParseInput(terminalHost.parser, std::string_view(bytes, length), events,
                               kTerminalQueueSize - terminalHost.queue.count);
  // While the size notice hides the screen, keys and clicks are read and dropped unseen.
  const bool hidden = TooSmall();
  for (int i = 0; i < count; ++i) {
    HostInput event = events[i];
    if (event.kind == HostInput::kKey && event.ch == kCtrlL) {
      Repaint();
      continue;
    }
    if (event.kind == HostInput::kMouse) {
      if (hidden || !TakeMouse(event)) continue;
      if (!terminalHost.pointerKnown || event.row != terminalHost.pointerRow ||
          event.col != terminalHost.pointerCol) {
        terminalHost.pointerKnown = true;
        terminalHost.pointerRow = event.row;
        terminalHost.pointerCol = event.col;
        if (terminalHost.pointerShown) terminalHost.dirty = true;
      }
      // A burst of motion reports only needs its last position.
      HostInput* last = LastQueued(terminalHost.queue);
      if (event.motion && last != nullptr && last->kind == HostInput::kMouse && last->motion &&
          last->buttons == event.buttons) {
        *last = event;
        continue;
      }
    } else if (hidden) {
      continue;
    }
    PushBack(terminalHost.queue, event);
  }
}

void ReadInput() {
  if (terminalHost.hungUp) return;
  TakeResize();
  struct pollfd waiting = {0, POLLIN, 0};
  if (::poll(&waiting, 1, 0) <= 0) {
    if (terminalHost.escapeHeld && MonotonicNow() >= terminalHost.escapeDeadline) {
      terminalHost.escapeHeld = false;
      if (!TooSmall()) QueueEscapeKey();
    }
    return;
  }
  // Room for a held Esc in front of the bytes read.
  char buffer[1 + kTerminalQueueSize - kMaxPendingInput];
  char* bytes = buffer + 1;
  const ssize_t n = read(0, bytes, sizeof buffer - 1);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
    ReportHangUp();
    return;
  }
  if (n < 0) return;
  size_t length = static_cast<size_t>(n);
  if (terminalHost.escapeHeld) {
    terminalHost.escapeHeld = false;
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
    terminalHost.escapeHeld = true;
    terminalHost.escapeDeadline = MonotonicNow() + kEscapeWait;
  }
  if (length > 0) QueueParsed(bytes, length);
}

bool Poll(HostInput& input) {
  if (!terminalHost.signals.active) return false;
  CollectSignals();
  if (terminalHost.queue.count == 0) ReadInput();
  return PopFront(terminalHost.queue, input);
}

void Idle(double seconds) {
  if (!terminalHost.signals.active) return;
  if (terminalHost.dirty || terminalHost.signals.resized) Draw();
  if (terminalHost.queue.count > 0) return;
  sigset_t old;
  BlockSignals(old);
  const bool signalled = terminalHost.signals.resized ||
                         (HangUpSignalled() && !terminalHost.hangUpReported) ||
                         StopRequestWaiting();
  if (terminalHost.escapeHeld)
    seconds = std::min(seconds, std::max(0.0, terminalHost.escapeDeadline - MonotonicNow()));
  if (!signalled && seconds > 0) {
    const timespec timeout = TimespecOf(std::min(seconds, kLongestWait));
    struct pollfd waiting = {0, POLLIN, 0};
    ppoll(&waiting, terminalHost.hungUp ? 0 : 1, &timeout, &old);
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

bool MouseStart() {
  if (!terminalHost.signals.active || terminalHost.hungUp) return false;
  if (!MouseCapable()) return false;
  if (!terminalHost.signals.mouseOn) {
    refresh();
    std::fflush(stdout);
    WriteAll(1, kMouseOn, sizeof kMouseOn - 1);
    terminalHost.signals.mouseOn = 1;
  }
  return true;
}

void MousePointer(bool shown) {
  if (shown != terminalHost.pointerShown) terminalHost.dirty = true;
  terminalHost.pointerShown = shown;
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

bool StartTerminalHost(Host& out, std::string& error, bool windowCanStart) {
  if (terminalHost.signals.active) {
    error = "the terminal host is already running";
    return false;
  }
  if (!isatty(0) || !isatty(1)) {
    error = "standard input and output must both be a terminal";
    return false;
  }
  if (!TerminalTypeUsable(error)) return false;
  ResetState();
  terminalHost.offerWindow = windowCanStart;
  std::setlocale(LC_ALL, "");
  terminalHost.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (tcgetattr(0, &terminalHost.shellModes) != 0) {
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
  terminalHost.screen = newterm(nullptr, stdout, stdin);
  if (terminalHost.screen == nullptr) {
    RemoveSignals();
    const char* term = std::getenv("TERM");
    error = std::string("cannot drive this terminal (TERM=") + (term ? term : "unset") +
            "): its type is unknown";
    return false;
  }
  set_term(terminalHost.screen);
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
  terminalHost.gameModes = modes;
  def_prog_mode();
  curs_set(1);

  if (has_colors() && start_color() == OK && COLORS >= 8) {
    terminalHost.hasColour = true;
    // Colour pair 0 and monochrome text use the terminal's own default colours.
    use_default_colors();
    terminalHost.bright16 = COLORS >= 16 && COLOR_PAIRS > 16 * 8 - 8;
    const bool direct = tigetflag(const_cast<char*>("RGB")) > 0 || COLORS >= 0x1000000;
    if (ChooseTerminalColours(direct, COLORS, terminalHost.colourOf)) terminalHost.bright16 = true;
  }

  // Leaving: normal text, the screen cleared (nothing of the game may stay behind), the cursor
  // shown, the keypad in its normal mode, the shell's screen.
  AddCapability(terminalHost.leaveSequence, terminalHost.leaveLength,
                sizeof terminalHost.leaveSequence, "sgr0");
  AddCapability(terminalHost.leaveSequence, terminalHost.leaveLength,
                sizeof terminalHost.leaveSequence, "clear");
  AddCapability(terminalHost.leaveSequence, terminalHost.leaveLength,
                sizeof terminalHost.leaveSequence, "cnorm");
  AddCapability(terminalHost.leaveSequence, terminalHost.leaveLength,
                sizeof terminalHost.leaveSequence, "rmkx");
  if (Capability("rmcup") != nullptr && Capability("smcup") != nullptr) {
    AddCapability(terminalHost.leaveSequence, terminalHost.leaveLength,
                  sizeof terminalHost.leaveSequence, "rmcup");
    AddCapability(terminalHost.enterSequence, terminalHost.enterLength,
                  sizeof terminalHost.enterSequence, "smcup");
  } else {
    // Without a second screen the shell's prompt would land inside the old board.
    terminalHost.clearAtExit = true;
  }

  RedirectStderr();
  terminalHost.signals.active = 1;
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(StopAtExit);
    atExitRegistered = true;
  }
  RegisterWithSanitizers();
  LogLine("zanthe: terminal host started (TERM=%s, %s, %d colours, %d pairs)",
          std::getenv("TERM") ? std::getenv("TERM") : "unset",
          terminalHost.utf8 ? "UTF-8" : "ASCII glyphs", terminalHost.hasColour ? COLORS : 0,
          terminalHost.hasColour ? COLOR_PAIRS : 0);
  // A terminal smaller than the screen is asked once, at the start, to become 80 x 25; many
  // emulators do, the rest ignore it.
  if (smallAtStart) WriteAll(1, kResizeRequest, sizeof kResizeRequest - 1);

  const char* noColour = std::getenv("NO_COLOR");
  const bool monochrome = !terminalHost.hasColour || (noColour != nullptr && noColour[0] != '\0');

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
  out.canShowColour = terminalHost.hasColour;
  return true;
}

void StopTerminalHost() {
  if (!terminalHost.signals.active) return;
  sigset_t old;
  BlockSignals(old);
  // The game's screen is cleared before it is left: some terminals (tmux after a resize) carry
  // part of the second screen over to the shell's. After a hang-up these writes fail at once.
  attrset(A_NORMAL);
  erase();
  refresh();
  std::fflush(stdout);
  if (terminalHost.signals.mouseOn) WriteAll(1, kMouseOff, sizeof kMouseOff - 1);
  terminalHost.signals.mouseOn = 0;
  endwin();
  if (terminalHost.clearAtExit) {
    char clear[kSequenceSize];
    int length = 0;
    AddCapability(clear, length, kSequenceSize, "clear");
    WriteAll(1, clear, static_cast<size_t>(length));
  }
  tcsetattr(0, TCSADRAIN, &terminalHost.shellModes);
  delscreen(terminalHost.screen);
  terminalHost.screen = nullptr;
  terminalHost.signals.active = 0;
  RestoreStderr();
  RemoveSignals();
  // Signals that came during the exit wait for the caller, which ends by the first of them.
  if (ExitSignal() == 0) sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace zanthe
