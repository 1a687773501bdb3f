// Input collection, key traps, the one-second timer and event dispatch.
//
// Events are dispatched only at the polling operations (PollKey, Seconds, NotesPending, IdleWait,
// DiscardKeys), never inside a screen write. A handler of one kind is never re-entered: a further
// event of its kind waits until it returns, while events of other kinds may run at the dispatch
// points inside it (the quit dialog lets the clock tick).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/scan_codes.h"

namespace zanthe {

namespace {

// The scan code of each trappable key, by key number (F1..F10, then the cursor keys).
constexpr uint8_t kTrapScan[kTrapKeys + 1] = {0,  // no key 0
                                              FunctionKeyScan(1),
                                              FunctionKeyScan(2),
                                              FunctionKeyScan(3),
                                              FunctionKeyScan(4),
                                              FunctionKeyScan(5),
                                              FunctionKeyScan(6),
                                              FunctionKeyScan(7),
                                              FunctionKeyScan(8),
                                              FunctionKeyScan(9),
                                              kScanF10,
                                              kScanUp,
                                              kScanLeft,
                                              kScanRight,
                                              kScanDown};
static_assert(FunctionKeyScan(kFunctionKeys) == kScanF10);

int TrapKeyOfScan(uint8_t scan) {
  for (int k = 1; k <= kTrapKeys; ++k)
    if (kTrapScan[k] == scan) return k;
  return 0;
}

void QueueEvent(int kind) {
  if (plat.eventCount >= static_cast<int>(sizeof plat.events)) return;
  plat.events[static_cast<size_t>(plat.eventHead + plat.eventCount) % sizeof plat.events] =
      static_cast<uint8_t>(kind);
  ++plat.eventCount;
}

void QueueKey(uint8_t code, uint8_t scan) {
  if (code == 0) {
    int k = TrapKeyOfScan(scan);
    if (k != 0 && plat.keyEnabled[k] && plat.keyHandler[k] != nullptr) {
      QueueEvent(k);
      return;
    }
  }
  if (poll_detail::keysWaiting >= 64) return;  // a full keyboard buffer drops the key
  KeyPress& p = plat.keys[(plat.keyHead + poll_detail::keysWaiting) % 64];
  p = code == 0 ? KeyPress{2, 0, scan} : KeyPress{1, code, 0};
  ++poll_detail::keysWaiting;
  poll_detail::countdown = 0;  // the next PollKey hands it out
}

void PumpInput() {
  if (plat.host.poll == nullptr) return;
  HostInput in;
  while (plat.host.poll(in)) {
    plat.inputSinceIdle = true;
    switch (in.kind) {
      case HostInput::kKey:
        QueueKey(in.ch, in.scan);
        break;
      case HostInput::kMouse:
        plat.pointer.buttons = in.buttons;
        plat.pointer.row = in.row < 1 ? 1 : (in.row > kScreenRows ? kScreenRows : in.row);
        plat.pointer.col = in.col < 1 ? 1 : (in.col > kScreenCols ? kScreenCols : in.col);
        plat.pointerLatch |= in.buttons;
        break;
      case HostInput::kHangUp:
      case HostInput::kInterrupt:
        plat.hungUp = true;
        break;
      case HostInput::kNone:
        break;
    }
  }
}

void CheckTimer(double now) {
  if (!plat.timerEnabled || plat.timerHandler == nullptr) return;
  if (now >= plat.nextTimer) {
    QueueEvent(kTimerEvent);
    plat.nextTimer += plat.timerPeriod;
    // Seconds that could not be dispatched in time are not made up later.
    if (plat.nextTimer <= now) plat.nextTimer = now + plat.timerPeriod;
  }
}

bool EventEnabled(int kind) {
  if (kind == kTimerEvent) return plat.timerEnabled && plat.timerHandler != nullptr;
  return plat.keyEnabled[kind] && plat.keyHandler[kind] != nullptr;
}

}  // namespace

PlatformState plat;

double HostNow() {
  return plat.host.now != nullptr ? plat.host.now() : 0.0;
}

void Dispatch() {
  if (plat.hungUp && !plat.hangUpHandled && plat.hangUpHandler != nullptr) {
    plat.hangUpHandled = true;
    plat.hangUpHandler();
  }
  for (;;) {
    // The first queued event whose handler is not running; disabled ones are dropped.
    int found = -1;
    for (int i = 0; i < plat.eventCount; ++i) {
      int kind = plat.events[static_cast<size_t>(plat.eventHead + i) % sizeof plat.events];
      if (!EventEnabled(kind) || !plat.running[kind]) {
        found = i;
        break;
      }
    }
    if (found < 0) return;
    int n = static_cast<int>(sizeof plat.events);
    int kind = plat.events[(plat.eventHead + found) % n];
    for (int i = found; i > 0; --i)
      plat.events[(plat.eventHead + i) % n] = plat.events[(plat.eventHead + i - 1) % n];
    plat.eventHead = (plat.eventHead + 1) % n;
    --plat.eventCount;
    if (!EventEnabled(kind)) continue;
    plat.running[kind] = true;
    if (kind == kTimerEvent)
      plat.timerHandler();
    else
      plat.keyHandler[kind]();
    plat.running[kind] = false;
  }
}

namespace {

void PumpAndPresent(double now) {
  plat.lastPump = now;
  PumpInput();
  if (plat.host.present != nullptr) {
    FlushDeferred();
    plat.host.present(plat.screen, plat.screenChanged);
    plat.screenChanged = false;
  }
}

void TimerAndDispatch(double now) {
  CheckTimer(now);
  if (plat.eventCount > 0 || plat.hungUp) Dispatch();
}

}  // namespace

void Service() {
  const double now = HostNow();
  if (now - plat.lastPump >= kPumpInterval) PumpAndPresent(now);
  TimerAndDispatch(now);
}

void ServiceNow() {
  const double now = HostNow();
  PumpAndPresent(now);
  TimerAndDispatch(now);
}

void PresentScreen() {
  if (plat.host.present == nullptr) return;
  FlushDeferred();
  plat.host.present(plat.screen, plat.screenChanged);
  plat.screenChanged = false;
}

KeyPress PollKeySlow() {
  if (poll_detail::keysWaiting == 0) Service();
  KeyPress p;
  if (poll_detail::keysWaiting > 0) {
    p = plat.keys[plat.keyHead];
    plat.keyHead = (plat.keyHead + 1) % 64;
    --poll_detail::keysWaiting;
  }
  // While keys are queued every call comes here; otherwise the host is looked at again later.
  poll_detail::countdown = poll_detail::keysWaiting > 0 ? 0 : kPollStride;
  return p;
}

bool KeysWaiting() {
  if (poll_detail::keysWaiting == 0) Service();
  if (poll_detail::keysWaiting > 0) poll_detail::countdown = 0;
  return poll_detail::keysWaiting > 0;
}

bool KeysWaitingAfterLook() {
  Service();
  poll_detail::countdown = poll_detail::keysWaiting > 0 ? 0 : kPollStride;
  return poll_detail::keysWaiting > 0;
}

void DiscardKeys() {
  ServiceNow();
  while (!PollKey().Empty()) {
  }
  // A click made while no prompt waited is typed ahead as much as a key.
  plat.pointerLatch = 0;
}

void OnKey(TrapKey key, void (*handler)()) {
  const int k = static_cast<int>(key);
  if (k >= 1 && k <= kTrapKeys) plat.keyHandler[k] = handler;
}

void KeyEvents(TrapKey key, bool on) {
  const int k = static_cast<int>(key);
  if (k >= 1 && k <= kTrapKeys) plat.keyEnabled[k] = on;
}

bool KeyEventsOn(TrapKey key) {
  const int k = static_cast<int>(key);
  return k >= 1 && k <= kTrapKeys && plat.keyEnabled[k];
}

void OnTimer(double seconds, void (*handler)()) {
  plat.timerPeriod = seconds > 0 ? seconds : 1.0;
  plat.timerHandler = handler;
}

void TimerEvents(bool on) {
  if (on && !plat.timerEnabled) plat.nextTimer = HostNow() + plat.timerPeriod;
  plat.timerEnabled = on;
}

namespace {

constexpr unsigned kSecondsPerMinute = 60;
constexpr unsigned kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr unsigned kHoursPerDay = 24;
constexpr double kSecondsPerDay = kHoursPerDay * kSecondsPerHour;
// The longest the host sleeps while nothing at all is due.
constexpr double kLongestIdle = 1.0;
// Clock ticks in a day: Seconds() starts again from 0 after the last of them.
constexpr double kTicksPerDay = kSecondsPerDay * kTicksPerSecond;
// How far into a tick a wait for it wakes, so that the clock read on waking is surely in it.
constexpr double kIntoTheTick = 1e-6;

// The game's time of day: the host's clock from the offset set at start-up, from 0 at midnight.
double DaySeconds(double now) {
  double t = std::fmod(now + plat.dayOffset, kSecondsPerDay);
  if (t < 0) t += kSecondsPerDay;
  return t;
}

}  // namespace

float Seconds() {
  Service();
  double ticks = std::floor(DaySeconds(HostNow()) * kTicksPerSecond);
  return static_cast<float>(ticks / kTicksPerSecond);
}

Text<8> TimeOfDay() {
  const unsigned s = static_cast<unsigned>(DaySeconds(HostNow()));
  char buf[sizeof "HH:MM:SS"];
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", (s / kSecondsPerHour) % kHoursPerDay,
                (s / kSecondsPerMinute) % kSecondsPerMinute, s % kSecondsPerMinute);
  return Text<8>(buf);
}

namespace {

// What Seconds() reads during tick number `tick` of the day.
float TickReading(double tick) {
  return static_cast<float>(tick / kTicksPerSecond);
}

// The host time at which Seconds() first reads at least `seconds`: the start of that tick, and
// at the latest the next midnight. Once it reads that already, the start of the next tick, the
// earliest moment a loop that waits on Seconds() can see anything change.
double WakeForSeconds(double seconds, double now) {
  const double day = DaySeconds(now);
  const double tick = std::floor(day * kTicksPerSecond);
  double wake = tick + 1;
  if (TickReading(tick) < seconds) {
    const double guess = std::ceil(seconds * kTicksPerSecond);
    if (guess > wake) wake = std::min(guess, kTicksPerDay);
    // The readings are floats: the guess may be a tick off either way.
    while (wake > tick + 1 && TickReading(wake - 1) >= seconds) --wake;
    while (wake < kTicksPerDay && TickReading(wake) < seconds) ++wake;
  }
  return now + (wake / kTicksPerSecond - day) + kIntoTheTick;
}

// One pass of a waiting loop: events are dispatched, the screen shown, and the host sleeps
// until the one-second timer, the end of the tone now sounding, the tick at which Seconds()
// reaches `seconds` (when `clockDeadline`) or input, whichever comes first. Input that came since
// the caller last looked ends the wait at once, and input that ends the sleep is collected
// before returning, so that the caller sees it.
void IdleUntil(bool clockDeadline, double seconds) {
  ServiceNow();
  if (plat.inputSinceIdle || plat.host.idle == nullptr) {
    plat.inputSinceIdle = false;
    return;
  }
  const double now = HostNow();
  double wake = now + kLongestIdle;
  if (clockDeadline) wake = std::min(wake, WakeForSeconds(seconds, now));
  if (plat.timerEnabled && plat.timerHandler != nullptr) wake = std::min(wake, plat.nextTimer);
  // A tone that has already ended is dropped by the next NotesPending; it is no reason to wake.
  for (int i = 0; i < plat.toneCount; ++i) {
    const double end = plat.tones[(plat.toneHead + i) % 256].end;
    if (end > now) {
      wake = std::min(wake, end);
      break;
    }
  }
  plat.host.idle(std::max(0.0, wake - now));
  ServiceNow();
  plat.inputSinceIdle = false;
}

}  // namespace

void IdleWait() {
  IdleUntil(false, 0);
}

void IdleWaitUntil(double seconds) {
  IdleUntil(true, seconds);
}

void OnHangUp(void (*handler)()) {
  plat.hangUpHandler = handler;
}
bool HungUp() {
  return plat.hungUp;
}

bool PointerStart() {
  plat.pointerStarted = plat.host.mouseStart != nullptr && plat.host.mouseStart();
  return plat.pointerStarted;
}

void PointerShow() {
  if (plat.pointerStarted && plat.host.mousePointer != nullptr) plat.host.mousePointer(true);
}

void PointerHide() {
  if (plat.pointerStarted && plat.host.mousePointer != nullptr) plat.host.mousePointer(false);
}

PointerState PointerRead() {
  Service();
  PointerState p = plat.pointer;
  // A press and release that both arrived since the last read still counts as a press.
  p.buttons |= plat.pointerLatch;
  plat.pointerLatch = 0;
  return p;
}

}  // namespace zanthe
