// The null host: a real clock and nothing else.
#include "hosts/null/null_host.h"

#include <time.h>

#include <cstdlib>

#include "platform/host_clock.h"

namespace zanthe {

namespace {

bool Poll(HostInput& /*input*/) {
  return false;
}
// Nothing can arrive: a wait simply sleeps its time.
void Idle(double seconds) {
  if (!(seconds > 0)) return;
  const timespec wait = TimespecOf(seconds);
  nanosleep(&wait, nullptr);
}
void Present(const ScreenImage& /*image*/, bool /*changed*/) {}
bool MouseStart() {
  return false;
}
void MousePointer(bool /*shown*/) {}
void Exit(int code) {
  std::exit(code);
}

const Host kNullHost = [] {
  Host h;
  h.now = MonotonicNow;
  h.secondsSinceMidnight = LocalSecondsSinceMidnight;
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
