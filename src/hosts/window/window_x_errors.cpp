#include "hosts/window/window_x_errors.h"

#include "hosts/window/window_state.h"
#include "platform/files_not_stored.h"

#if ZANTHE_WINDOW_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace zanthe {
namespace {

#if ZANTHE_WINDOW_X11
constexpr int kErrorsLogged = 20;  // a display that keeps refusing must not fill the log

// Runs inside Xlib, when the reply to a request reports the error: it may not make requests of
// its own.
int LogXError(Display* display, XErrorEvent* event) {
  ++windowHost.xErrors.caught;
  if (windowHost.xErrors.caught > kErrorsLogged) return 0;
  char text[128] = {};
  XGetErrorText(display, event->error_code, text, sizeof text);
  LogLine("zanthe: X error ignored: %s (request %d.%d, value 0x%lx)%s", text,
          int{event->request_code}, int{event->minor_code}, event->resourceid,
          windowHost.xErrors.caught == kErrorsLogged ? "; further X errors are not logged" : "");
  return 0;
}

// The connection is gone. Xlib calls this, then the display's exit handler.
int NoteDisplayLost(Display* /*unused*/) {
  if (!windowHost.xErrors.displayLost) LogLine("zanthe: the connection to the display is lost");
  windowHost.xErrors.displayLost = true;
  return 0;
}

// Returning, rather than ending the process as Xlib's own does, lets the call that met the loss
// fail and the game leave in order.
void GoOn(Display* /*unused*/, void* /*unused*/) {}
#endif

}  // namespace

void CatchXErrors([[maybe_unused]] SDL_Window* window) {
#if ZANTHE_WINDOW_X11
  XSetErrorHandler(LogXError);
  XSetIOErrorHandler(NoteDisplayLost);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    XSetIOErrorExitHandler(info.info.x11.display, GoOn, nullptr);
  }
#endif
}

int XErrorsCaught() {
  return windowHost.xErrors.caught;
}

bool XDisplayLost() {
  return windowHost.xErrors.displayLost;
}

}  // namespace zanthe
