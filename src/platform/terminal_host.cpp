#include "platform/terminal_host.h"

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
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/cp437.h"
#include "platform/files_not_stored.h"
#include "platform/terminal_input.h"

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

// ---- State shared with the signal handlers ---------------------------------------------------

volatile sig_atomic_t gActive = 0;        // the terminal is ours and must be given back
volatile sig_atomic_t gMouseOn = 0;       // mouse reporting is switched on
volatile sig_atomic_t gHangUpSignal = 0;  // SIGHUP seen
volatile sig_atomic_t gStopSignal = 0;    // SIGINT or SIGTERM seen (the signal number)
volatile sig_atomic_t gResized = 0;       // SIGWINCH seen
struct termios gSavedModes;               // the terminal's modes before we started
int gSavedStderr = -1;                    // the original stderr while fd 2 is the log
char gRestoreSequence[256];               // what puts the terminal's screen back, from terminfo
int gRestoreLength = 0;
char gLogPath[1024];
char gCrashNote[1100];  // told on the real stderr after a sanitizer report
int gCrashNoteLength = 0;

constexpr char kMouseOn[] = "\033[?1000h\033[?1002h\033[?1003h\033[?1006h";
constexpr char kMouseOff[] = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";

constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGTERM, SIGWINCH};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction gOldStop[4];
struct sigaction gOldCrash[5];

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<size_t>(n);
  }
}

// Gives the terminal back using async-signal-safe calls only, for signal handlers and the
// sanitizer's last moments. CAN first cancels any escape sequence cut off half-way.
void EmergencyRestore() {
  if (!gActive) return;
  gActive = 0;
  WriteAll(1, "\030", 1);
  if (gMouseOn) WriteAll(1, kMouseOff, sizeof kMouseOff - 1);
  gMouseOn = 0;
  WriteAll(1, gRestoreSequence, static_cast<size_t>(gRestoreLength));
  tcsetattr(0, TCSANOW, &gSavedModes);
  if (gSavedStderr >= 0) dup2(gSavedStderr, 2);
}

void OnHangUpSignal(int) {
  gHangUpSignal = 1;
}
void OnResizeSignal(int) {
  gResized = 1;
}

// The first request to stop is passed to the game; a second one while it is on its way out
// means the game is not listening: leave at once.
void OnStopSignal(int signal) {
  if (gStopSignal != 0) {
    EmergencyRestore();
    _exit(signal == SIGINT ? 130 : 143);
  }
  gStopSignal = signal;
}

int CrashIndex(int signal) {
  for (int i = 0; i < 5; ++i) {
    if (kCrashSignals[i] == signal) return i;
  }
  return 0;
}

void OnCrashSignal(int signal, siginfo_t* info, void*) {
  EmergencyRestore();
  sigaction(signal, &gOldCrash[CrashIndex(signal)], nullptr);
  // A fault recurs when the instruction runs again; a signal that was sent is sent again.
  if (info == nullptr || info->si_code <= 0) raise(signal);
}

void OnSanitizerDeath() {
  const bool wasActive = gActive != 0;
  EmergencyRestore();
  if (wasActive) WriteAll(2, gCrashNote, static_cast<size_t>(gCrashNoteLength));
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

// ---- Time -------------------------------------------------------------------------------------

double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double SecondsSinceMidnight() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm local;
  localtime_r(&ts.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(ts.tv_nsec) * 1e-9;
}

// ---- Terminal capabilities --------------------------------------------------------------------

SCREEN* gScreen = nullptr;
bool gUtf8 = false;
bool gHasColour = false;  // at least eight colours
bool gBright16 = false;   // sixteen foreground colours and pairs enough for them
short gPairs[16][8];      // colour pair per (curses foreground, background); 0 = not yet made
int gNextPair = 1;

constexpr int kDosToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short PairFor(int foreground, int background) {
  short& pair = gPairs[foreground][background];
  if (pair == 0 && gNextPair < COLOR_PAIRS && gNextPair <= 32767) {
    pair = static_cast<short>(gNextPair++);
    init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
  }
  return pair;
}

bool ValidString(const char* s) {
  return s != nullptr && s != reinterpret_cast<char*>(-1);
}

void AddCapability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (!ValidString(value)) return;
  const int length = static_cast<int>(std::strlen(value));
  if (gRestoreLength + length >= static_cast<int>(sizeof gRestoreSequence)) return;
  std::memcpy(gRestoreSequence + gRestoreLength, value, static_cast<size_t>(length));
  gRestoreLength += length;
}

bool MouseCapable() {
  if (ValidString(tigetstr(const_cast<char*>("kmous")))) return true;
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

// Creates every missing directory of `path` (not the last component).
void MakeParents(char* path) {
  for (char* p = path + 1; *p != '\0'; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    mkdir(path, 0700);
    *p = '/';
  }
}

int OpenLog() {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  gLogPath[0] = '\0';
  if (state != nullptr && state[0] == '/') {
    std::snprintf(gLogPath, sizeof gLogPath, "%s/zanthe/zanthe.log", state);
  } else if (home != nullptr && home[0] == '/') {
    std::snprintf(gLogPath, sizeof gLogPath, "%s/.local/state/zanthe/zanthe.log", home);
  }
  if (gLogPath[0] != '\0') {
    MakeParents(gLogPath);
    const int fd = open(gLogPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
  }
  std::snprintf(gLogPath, sizeof gLogPath, "/tmp/zanthe-%u.log", static_cast<unsigned>(getuid()));
  int fd = open(gLogPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    std::snprintf(gLogPath, sizeof gLogPath, "/dev/null");
    fd = open(gLogPath, O_WRONLY | O_CLOEXEC);
  }
  return fd;
}

void RedirectStderr() {
  std::fflush(stderr);
  const int log = OpenLog();
  if (log < 0) return;
  gSavedStderr = fcntl(2, F_DUPFD_CLOEXEC, 3);
  dup2(log, 2);
  close(log);
  gCrashNoteLength =
      std::snprintf(gCrashNote, sizeof gCrashNote,
                    "zanthe: stopped on a fatal error; the report is in %s\n", gLogPath);
  gCrashNoteLength = std::clamp(gCrashNoteLength, 0, static_cast<int>(sizeof gCrashNote) - 1);
}

void RestoreStderr() {
  if (gSavedStderr < 0) return;
  std::fflush(stderr);
  dup2(gSavedStderr, 2);
  close(gSavedStderr);
  gSavedStderr = -1;
}

// ---- Signals ----------------------------------------------------------------------------------

void InstallSignals() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 4; ++i) {
    const int signal = kStopSignals[i];
    action.sa_handler = signal == SIGHUP     ? OnHangUpSignal
                        : signal == SIGWINCH ? OnResizeSignal
                                             : OnStopSignal;
    sigaction(signal, &action, &gOldStop[i]);
  }
  struct sigaction crash;
  std::memset(&crash, 0, sizeof crash);
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_SIGINFO;
  crash.sa_sigaction = OnCrashSignal;
  for (int i = 0; i < 5; ++i) sigaction(kCrashSignals[i], &crash, &gOldCrash[i]);
}

void RemoveSignals() {
  for (int i = 0; i < 4; ++i) sigaction(kStopSignals[i], &gOldStop[i], nullptr);
  for (int i = 0; i < 5; ++i) sigaction(kCrashSignals[i], &gOldCrash[i], nullptr);
}

void BlockSignals(sigset_t& old) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kStopSignals) sigaddset(&set, signal);
  sigprocmask(SIG_BLOCK, &set, &old);
}

// ---- Input queue ------------------------------------------------------------------------------

constexpr int kQueueSize = 1024;
HostInput gQueue[kQueueSize];
int gQueueHead = 0;
int gQueueCount = 0;
InputParser gParser;
bool gHungUp = false;             // the terminal is gone: no more reads
bool gHangUpReported = false;     // kHangUp handed out (only ever once)
bool gInterruptReported = false;  // kInterrupt handed out

void PushBack(const HostInput& event) {
  if (gQueueCount == kQueueSize) return;
  gQueue[(gQueueHead + gQueueCount) % kQueueSize] = event;
  ++gQueueCount;
}

void PushFront(const HostInput& event) {
  if (gQueueCount == kQueueSize) --gQueueCount;
  gQueueHead = (gQueueHead + kQueueSize - 1) % kQueueSize;
  gQueue[gQueueHead] = event;
  ++gQueueCount;
}

HostInput* LastQueued() {
  if (gQueueCount == 0) return nullptr;
  return &gQueue[(gQueueHead + gQueueCount - 1) % kQueueSize];
}

void ReportHangUp() {
  gHungUp = true;
  if (gHangUpReported) return;
  gHangUpReported = true;
  HostInput event;
  event.kind = HostInput::kHangUp;
  PushFront(event);
}

void CollectSignals() {
  if (gHangUpSignal) ReportHangUp();
  if (gStopSignal != 0 && !gInterruptReported) {
    gInterruptReported = true;
    HostInput event;
    event.kind = HostInput::kInterrupt;
    PushFront(event);
  }
}

// ---- Drawing ----------------------------------------------------------------------------------

ScreenImage gImage;                     // the latest screen from the platform
Cell gDrawn[kScreenRows][kScreenCols];  // what the terminal shows now, pointer included
bool gDirty = true;                     // something waits to be drawn
bool gFullRedraw = true;                // draw everything, border included
bool gTooSmall = false;                 // the terminal shows the size message
bool gDrawnColour = false;
int gDrawnBorder = -1;
double gLastDraw = -1.0;
int gTop = 0;  // terminal row and column of the screen's top left cell, 0-based
int gLeft = 0;
bool gPointerShown = false;
bool gPointerKnown = false;  // a report has told where the pointer is
int gPointerRow = 1;         // 1-based screen cell under the mouse pointer
int gPointerCol = 1;

constexpr double kFrameInterval = 1.0 / 60.0;

void CentreScreen() {
  gTop = std::max(0, (LINES - kScreenRows) / 2);
  gLeft = std::max(0, (COLS - kScreenCols) / 2);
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
  if (gUtf8) return static_cast<wchar_t>(Cp437ToUnicode(ch));
  return static_cast<wchar_t>(static_cast<unsigned char>(Cp437ToAscii(ch)));
}

Cell ShownCell(int row, int col) {
  const Cell cell = gImage.cells[row][col];
  if (gPointerShown && gPointerKnown && gMouseOn && row == gPointerRow - 1 &&
      col == gPointerCol - 1) {
    return Cell{4, static_cast<uint8_t>((cell.attr & 0x70) | 0x0F)};
  }
  return cell;
}

void DrawBorder(bool colour, int border) {
  cchar_t blank;
  CellStyle style;
  style.background = kDosToCurses[border];
  style.foreground = border == 0 ? COLOR_WHITE : COLOR_BLACK;
  MakeCell(blank, L' ', style, colour);
  for (int y = 0; y < LINES; ++y) {
    if (y < gTop || y >= gTop + kScreenRows) {
      mvhline_set(y, 0, &blank, COLS);
      continue;
    }
    if (gLeft > 0) mvhline_set(y, 0, &blank, gLeft);
    const int right = gLeft + kScreenCols;
    if (right < COLS) mvhline_set(y, right, &blank, COLS - right);
  }
}

void DrawSizeMessage() {
  char message[96];
  std::snprintf(message, sizeof message,
                "ZANTHE NEEDS A TERMINAL OF AT LEAST %d x %d (NOW %d x %d)", kScreenCols,
                kScreenRows, COLS, LINES);
  attrset(A_NORMAL);
  erase();
  mvaddnstr(0, 0, message, COLS);
  move(0, std::min(static_cast<int>(std::strlen(message)), COLS - 1));
}

void TakeResize() {
  if (!gResized) return;
  gResized = 0;
  struct winsize size;
  if (ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);  // what the terminal shows after a resize is anyone's guess
  gFullRedraw = true;
}

void Draw() {
  if (!gActive) return;
  TakeResize();
  gDirty = false;
  gLastDraw = Now();
  if (LINES < kScreenRows || COLS < kScreenCols) {
    if (!gTooSmall || gFullRedraw) {
      DrawSizeMessage();
      refresh();
    }
    gTooSmall = true;
    gFullRedraw = false;
    return;
  }
  if (gTooSmall) {
    gTooSmall = false;
    gFullRedraw = true;
  }
  CentreScreen();
  const bool colour = gImage.colourMode && gHasColour;
  const int border = colour ? (gImage.border & 7) : 0;
  if (colour != gDrawnColour || border != gDrawnBorder) gFullRedraw = true;
  if (gFullRedraw) {
    DrawBorder(colour, border);
    gDrawnColour = colour;
    gDrawnBorder = border;
  }
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      const Cell cell = ShownCell(row, col);
      if (!gFullRedraw && cell == gDrawn[row][col]) continue;
      gDrawn[row][col] = cell;
      cchar_t shown;
      MakeCell(shown, Glyph(cell.ch), StyleOf(cell.attr, colour, gBright16), colour);
      mvadd_wch(gTop + row, gLeft + col, &shown);  // ERR at the bottom right corner is fine
    }
  }
  gFullRedraw = false;
  const int cursorRow = std::clamp(gImage.cursorRow, 1, kScreenRows);
  const int cursorCol = std::clamp(gImage.cursorCol, 1, kScreenCols);
  move(gTop + cursorRow - 1, gLeft + cursorCol - 1);
  refresh();
}

// ---- Host operations --------------------------------------------------------------------------

void Present(const ScreenImage& image, bool changed) {
  if (!gActive) return;
  if (changed) {
    gImage = image;
    gDirty = true;
  }
  if ((gDirty || gResized) && Now() - gLastDraw >= kFrameInterval) Draw();
}

void ReadInput() {
  if (gHungUp) return;
  struct pollfd waiting = {0, POLLIN, 0};
  if (::poll(&waiting, 1, 0) <= 0) return;
  char bytes[kQueueSize - kMaxPendingInput];
  const ssize_t n = read(0, bytes, sizeof bytes);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
    ReportHangUp();
    return;
  }
  if (n < 0) return;
  HostInput events[kQueueSize];
  const int count = ParseInput(gParser, std::string_view(bytes, static_cast<size_t>(n)), events,
                               kQueueSize - gQueueCount);
  for (int i = 0; i < count; ++i) {
    HostInput event = events[i];
    if (event.kind == HostInput::kMouse) {
      const int row = std::clamp(event.row - gTop, 1, kScreenRows);
      const int col = std::clamp(event.col - gLeft, 1, kScreenCols);
      event.row = static_cast<uint8_t>(row);
      event.col = static_cast<uint8_t>(col);
      if (!gPointerKnown || row != gPointerRow || col != gPointerCol) {
        gPointerKnown = true;
        gPointerRow = row;
        gPointerCol = col;
        if (gPointerShown) gDirty = true;
      }
      // A burst of motion reports only needs its last position.
      HostInput* last = LastQueued();
      if (event.motion && last != nullptr && last->kind == HostInput::kMouse && last->motion &&
          last->buttons == event.buttons) {
        *last = event;
        continue;
      }
    }
    PushBack(event);
  }
}

bool Poll(HostInput& input) {
  if (!gActive) return false;
  CollectSignals();
  if (gQueueCount == 0) ReadInput();
  if (gQueueCount == 0) return false;
  input = gQueue[gQueueHead];
  gQueueHead = (gQueueHead + 1) % kQueueSize;
  --gQueueCount;
  return true;
}

void Idle(double seconds) {
  if (!gActive) return;
  if (gDirty || gResized) Draw();
  if (gQueueCount > 0) return;
  sigset_t old;
  BlockSignals(old);
  const bool signalled =
      gResized || (gHangUpSignal && !gHangUpReported) || (gStopSignal != 0 && !gInterruptReported);
  if (!signalled && seconds > 0) {
    const double wait = std::min(seconds, 3600.0);
    timespec timeout;
    timeout.tv_sec = static_cast<time_t>(wait);
    timeout.tv_nsec = static_cast<long>((wait - static_cast<double>(timeout.tv_sec)) * 1e9);
    struct pollfd waiting = {0, POLLIN, 0};
    ppoll(&waiting, gHungUp ? 0 : 1, &timeout, &old);
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

bool MouseStart() {
  if (!gActive || gHungUp) return false;
  if (!MouseCapable()) return false;
  if (!gMouseOn) {
    refresh();
    std::fflush(stdout);
    WriteAll(1, kMouseOn, sizeof kMouseOn - 1);
    gMouseOn = 1;
  }
  return true;
}

void MousePointer(bool shown) {
  if (shown != gPointerShown) gDirty = true;
  gPointerShown = shown;
}

void Exit(int code) {
  StopTerminalHost();
  // Only now, with the terminal given back, can the user read which files were not stored.
  PrintFilesNotStored(stderr);
  std::exit(code);
}

void StopAtExit() {
  StopTerminalHost();
}

}  // namespace

CellStyle StyleOf(uint8_t attribute, bool colour, bool bright16) {
  const int foreground = attribute & 15;
  const int background = (attribute >> 4) & 7;
  const bool blink = (attribute & 0x80) != 0;
  const bool bright = (foreground & 8) != 0;
  CellStyle style;
  if (colour) {
    style.background = kDosToCurses[background];
    if (foreground == background) {
      // Text in its background colour cannot be seen: a blank, in a pair shared by all such.
      style.invisible = true;
      style.foreground = background == 0 ? COLOR_WHITE : COLOR_BLACK;
      return style;
    }
    style.foreground = kDosToCurses[foreground & 7] + (bright && bright16 ? 8 : 0);
    style.bold = bright && !bright16;
    style.blink = blink;
    return style;
  }
  // A monochrome adapter knows only normal, bright, underlined, reverse and invisible text.
  const int low = foreground & 7;
  if (low == 0 && background == 0) {
    style.invisible = true;
    return style;
  }
  style.reverse = low == 0 && background == 7;
  style.underline = low == 1;
  style.bold = bright;
  style.blink = blink;
  return style;
}

bool StartTerminalHost(Host& out, std::string& error) {
  if (gActive) {
    error = "the terminal host is already running";
    return false;
  }
  if (!isatty(0) || !isatty(1)) {
    error = "zanthe needs a terminal: standard input and output must both be a terminal";
    return false;
  }
  std::setlocale(LC_ALL, "");
  gUtf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (tcgetattr(0, &gSavedModes) != 0) {
    error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return false;
  }

  // Our handlers go in before ncurses starts, so that it leaves these signals to us.
  InstallSignals();
  use_tioctl(TRUE);
  gScreen = newterm(nullptr, stdout, stdin);
  if (gScreen == nullptr) {
    RemoveSignals();
    const char* term = std::getenv("TERM");
    error = std::string("zanthe cannot drive this terminal (TERM=") + (term ? term : "unset") +
            "): its type is unknown";
    return false;
  }
  set_term(gScreen);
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
  def_prog_mode();  // ncurses puts these modes back itself after a suspend
  curs_set(1);

  gHasColour = false;
  gBright16 = false;
  if (has_colors() && start_color() == OK && COLORS >= 8) {
    gHasColour = true;
    gBright16 = COLORS >= 16 && COLOR_PAIRS > 16 * 8 - 8;
  }
  std::memset(gPairs, 0, sizeof gPairs);
  gNextPair = 1;

  gRestoreLength = 0;
  AddCapability("sgr0");
  AddCapability("cnorm");
  AddCapability("rmcup");

  gHangUpSignal = 0;
  gStopSignal = 0;
  gResized = 1;  // take the size from the terminal itself at the first draw
  gMouseOn = 0;
  gQueueHead = gQueueCount = 0;
  gParser = InputParser{};
  gHungUp = gHangUpReported = gInterruptReported = false;
  gImage = ScreenImage{};
  gDirty = gFullRedraw = true;
  gTooSmall = false;
  gDrawnBorder = -1;
  gLastDraw = -1.0;
  gPointerShown = gPointerKnown = false;
  gPointerRow = gPointerCol = 1;

  RedirectStderr();
  gActive = 1;
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(StopAtExit);
    atExitRegistered = true;
  }
  RegisterWithSanitizers();
  std::fprintf(stderr, "zanthe: terminal host started (TERM=%s, %s, %d colours, %d pairs)\n",
               std::getenv("TERM") ? std::getenv("TERM") : "unset",
               gUtf8 ? "UTF-8" : "ASCII glyphs", gHasColour ? COLORS : 0,
               gHasColour ? COLOR_PAIRS : 0);

  const char* noColour = std::getenv("NO_COLOR");
  const bool monochrome = !gHasColour || (noColour != nullptr && noColour[0] != '\0');

  out = Host{};
  out.now = Now;
  out.secondsSinceMidnight = SecondsSinceMidnight;
  out.poll = Poll;
  out.idle = Idle;
  out.present = Present;
  out.sound = nullptr;
  out.mouseStart = MouseStart;
  out.mousePointer = MousePointer;
  out.exit = Exit;
  out.equipmentByte = monochrome ? 0x30 : 0x20;
  return true;
}

void StopTerminalHost() {
  if (!gActive) return;
  sigset_t old;
  BlockSignals(old);
  // After a hang-up these writes fail at once; a terminal that is still there gets them.
  refresh();
  std::fflush(stdout);
  if (gMouseOn) WriteAll(1, kMouseOff, sizeof kMouseOff - 1);
  gMouseOn = 0;
  endwin();
  tcsetattr(0, TCSADRAIN, &gSavedModes);
  delscreen(gScreen);
  gScreen = nullptr;
  gActive = 0;
  RestoreStderr();
  RemoveSignals();
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

const char* TerminalLogPath() {
  return gLogPath;
}

}  // namespace zanthe
