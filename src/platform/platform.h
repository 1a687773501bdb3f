// The platform layer: the only way the game reaches screen, keyboard, clock, sound, files,
// random numbers and the command line. It keeps a virtual 80 x 25 text screen, a key queue with
// trappable keys, a one-second timer and a tone queue, and dispatches key and timer events at
// the polling operations (PollKey, Seconds, NotesPending, IdleWait), never inside a screen write.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/host.h"
#include "platform/scan_codes.h"
#include "platform/text.h"

namespace zanthe {

// ---- Lifecycle

// Resets every piece of platform state and binds the host. `commandLine` is the text after the
// program name (the arguments joined by blanks).
void PlatformStart(const Host& host, std::string_view commandLine);
// Sets the colours back to 7 on 0, border 0, shows the screen and leaves through the host; a
// run that left a file unstored ends with status 1 instead of 0.
[[noreturn]] void PlatformExit(int code);
// Shows the virtual screen now if it changed (the layer also does this by itself while waiting).
void PresentScreen();
// The screen as it stands (for hosts and tests); flushes deferred writes first.
const ScreenImage& ScreenState();

// A function the layer calls before anything reads or writes the screen, waits or dispatches,
// so that a deferred screen write (the search's evaluation counter) is never seen stale.
void SetDeferredWrite(void (*flush)());
void MarkDeferredWrite();

// ---- Screen

inline constexpr int kKeep = -1;
void SetColour(int foreground, int background = kKeep, int border = kKeep);
int CurrentForeground();  // 0..31 (16 added for blinking)
int CurrentBackground();  // 0..7
int BorderColour();
uint8_t CurrentAttribute();
void MoveCursor(int row, int col);
int CursorRow();
int CursorCol();
void Write(std::string_view text);
void WriteChar(uint8_t ch);
void WriteBlanks(int count);
void WriteNumber(double value);
// Template with "#" runs (and "#.#"): each run takes the next value, rounded, right-aligned.
void WriteFormatted(std::string_view format, std::initializer_list<double> values);
void ClearScreen();
Cell ReadCell(int row, int col);
void SetColourMode(bool colour);
bool ColourMode();
// Screen-layer service used by the help viewer: copy a rectangle out and back, characters and
// attributes; restoring touches neither the cursor nor the current colour.
void SaveScreenRect(int row1, int col1, int row2, int col2, Cell* buffer);
void RestoreScreenRect(int row1, int col1, int row2, int col2, const Cell* buffer);

// ---- Keyboard and key events

// The keys that can be trapped: a handler runs at the next dispatch point when one is pressed
// while its events are on.
enum class TrapKey : uint8_t {
  kF1 = 1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kUp,
  kLeft,
  kRight,
  kDown,
};
inline constexpr int kTrapKeys = 14;
// The trap keys in order, kF1 first: TrapKeyAt(1) .. TrapKeyAt(kTrapKeys).
inline constexpr TrapKey TrapKeyAt(int number) {
  return static_cast<TrapKey>(number);
}

// What PollKey returns: nothing, one character, or code 0 followed by a scan code.
struct KeyPress {
  uint8_t length = 0;
  uint8_t code = 0;  // the character, or 0 for an extended key
  uint8_t scan = 0;  // the scan code of an extended key
  bool Empty() const { return length == 0; }
  bool Is(char c) const { return length == 1 && code == static_cast<uint8_t>(c); }
};
inline constexpr uint8_t kEsc = kEscKey;

// PollKey answers inline while no key is queued and the host is not due for a look, so that the
// search can poll millions of times a second: queuing a key sets the countdown to 0, and every
// kPollStride-th call collects host input and dispatches events.
inline constexpr int kPollStride = 256;
namespace poll_detail {
inline int countdown = 0;    // calls left before the slow path; 0 while keys are queued
inline int keysWaiting = 0;  // keys queued for PollKey
}  // namespace poll_detail
KeyPress PollKeySlow();
inline KeyPress PollKey() {
  if (--poll_detail::countdown > 0) return KeyPress{};
  return PollKeySlow();
}
// Calls PollKey until it returns nothing; keys still in the host's buffers are collected first.
// A mouse press latched meanwhile is dropped with them.
void DiscardKeys();
// Collects host input and dispatches events as a look of PollKey does; true if a key is queued.
bool KeysWaiting();
// For `polls` calls of PollKey skipped while nothing is queued: the host is looked at if one of
// them would have looked at it. True if a key is queued.
bool KeysWaitingAfterLook();
inline bool KeysWaitingAfter(int polls) {
  if (poll_detail::keysWaiting > 0) return true;
  if (poll_detail::countdown > polls) {
    poll_detail::countdown -= polls;
    return false;
  }
  return KeysWaitingAfterLook();
}
void OnKey(TrapKey key, void (*handler)());
void KeyEvents(TrapKey key, bool on);
bool KeyEventsOn(TrapKey key);

// ---- Clock and timer

// Seconds since midnight at clock-tick resolution.
float Seconds();
// The time of day as HH:MM:SS.
Text<8> TimeOfDay();
void OnTimer(double seconds, void (*handler)());
void TimerEvents(bool on);
// The body of every waiting loop: dispatches events, shows the screen and lets the host sleep
// until the next thing that can change the screen or the game (the one-second timer, the end of
// a tone) or until input comes, which it collects before returning.
void IdleWait();
// The same for a loop that also waits for the clock: the sleep ends by the tick at which
// Seconds() reads at least `seconds` (seconds since midnight). Once Seconds() reads that, the
// sleep lasts to the next tick, so that a loop whose deadline has passed never spins.
void IdleWaitUntil(double seconds);

// ---- Sound

// A square wave of `frequency` Hz (0 = silence) lasting `ticks` clock ticks (18.2 a second).
void Tone(double frequency, double ticks);
void PlayMusic(std::string_view tune);
int NotesPending();
// Loops, with event dispatch, until no notes are pending.
void WaitForSound();

// ---- Random numbers, command line, the screen's kind

double Random();  // uniform in [0, 1)
void Seed(double x);
// A letter in any word of the command line that is not an option, in either case.
bool CommandLineHas(char letter);
// A word of the command line that is exactly `option` (an option begins with "-").
bool CommandLineHasOption(std::string_view option);
// Whether the host's screen shows no colours.
bool MonochromeScreen();
bool HostShowsColour();  // false where the host has no colours, whatever is asked

// ---- Mouse source (the mouse layer of the player interface sits on top)

struct PointerState {
  uint8_t buttons = 0;
  int row = 1;
  int col = 1;
};
bool PointerStart();
void PointerShow();
void PointerHide();
PointerState PointerRead();

// ---- Signals from outside

// Called at a dispatch point once the terminal hung up or the user asked the program to stop
// (SIGHUP, SIGTERM, SIGINT); the handler leaves the program in order.
void OnHangUp(void (*handler)());
bool HungUp();
// Tells the host that the orderly exit has begun: a further request to stop waits for it.
void ExitBegins();

}  // namespace zanthe
