// The null host: a real clock and nothing else.
#include "platform/null_host.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace zanthe {

namespace {

// Steady, so setting the wall clock does not disturb measured intervals.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Whole seconds, as std::time carries no fraction: 01:02:03 gives 3600 + 120 + 3 = 3723.
double SecondsSinceMidnight() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

bool Poll(HostInput& /*input*/) {
  return false;
}
// Returns at once, whatever wait is asked for.
void Idle(double /*seconds*/) {}
void Present(const ScreenImage& /*image*/, bool /*changed*/) {}
bool MouseStart() {
  return false;
}
void MousePointer(bool /*shown*/) {}
void Exit(int code) {
  std::exit(code);
}

// The lambda runs once, when this constant is initialised; NullHost returns a reference to it, not
// a copy.
const Host kNullHost = [] {
  Host h;
  h.now = Now;
  h.secondsSinceMidnight = SecondsSinceMidnight;
  h.poll = Poll;
  h.idle = Idle;
  h.present = Present;
  h.sound = nullptr;
  h.mouseStart = MouseStart;
  h.mousePointer = MousePointer;
  h.exit = Exit;
  return h;
}();

}  // namespace

const Host& NullHost() {
  return kNullHost;
}

}  // namespace zanthe
