#include "hosts/window/window_host.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "hosts/window/window_keys.h"
#include "hosts/window/window_state.h"
#include "hosts/window/window_x_errors.h"
#include "platform/host_clock.h"
#include "platform/icon_image.h"
#include "platform/input_queue.h"
#include "platform/pixel_files/font_files.h"
#include "platform/stop_signals.h"

namespace zanthe {

WindowHostState windowHost;

namespace {

// The search polls often: SDL's events are taken at most this often (seconds).
constexpr double kPumpInterval = 0.002;
// The longest one wait sleeps, so that signals are seen soon.
constexpr double kLongestWait = 0.1;
constexpr double kMillisecondsPerSecond = 1000;
// The pixels' 0xRRGGBB, without the byte SDL leaves above them.
constexpr uint32_t kRgbBits = 0xFFFFFF;

void ReportHangUp() {
  if (windowHost.hangUpReported) return;
  windowHost.hangUpReported = true;
  HostInput event;
  event.kind = HostInput::kHangUp;
  PushFront(windowHost.queue, event);
}

// The window is usable: open, and its display still there.
bool Usable() {
  return windowHost.active && !XDisplayLost();
}

void CollectSignals() {
  // Without its display the window is as good as closed.
  if (HangUpSignalled() || XDisplayLost()) ReportHangUp();
  if (TakeStopRequest()) {
    HostInput event;
    event.kind = HostInput::kInterrupt;
    PushFront(windowHost.queue, event);
  }
}

// ---- Drawing ----------------------------------------------------------------------------------

FrameState StateAt(double now) {
  FrameState state = BlinkPhasesAt(now - windowHost.startTime);
  if (windowHost.pointerShown && windowHost.pointerInside) {
    state.pointerRow = windowHost.pointerRow;
    state.pointerCol = windowHost.pointerCol;
  }
  return state;
}

// Seconds until the cursor's or the characters' blink phase next turns.
double UntilNextPhase(double now) {
  return UntilNextBlinkPhase(now - windowHost.startTime);
}

// The canvas has the size of the window's surface; a new size is a new canvas, drawn whole.
bool MakeCanvas(int width, int height) {
  if (windowHost.canvas != nullptr && windowHost.canvas->w == width &&
      windowHost.canvas->h == height)
    return true;
  if (windowHost.canvas != nullptr) SDL_FreeSurface(windowHost.canvas);
  windowHost.canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  windowHost.layout = LayoutFor(width, height);
  windowHost.fullRedraw = true;
  return windowHost.canvas != nullptr;
}

void Draw() {
  if (!Usable()) return;
  const double now = windowHost.now();
  windowHost.lastDraw = now;
  windowHost.dirty = false;
  // Fetched for every frame: SDL replaces the surface whenever the window has changed size, and
  // the canvas and the rectangle sent to the display must be those of the surface in use. A
  // window of no size (or none to be had) shows nothing; the next frame that can is drawn whole.
  SDL_Surface* surface = SDL_GetWindowSurface(windowHost.window);
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0 ||
      !MakeCanvas(surface->w, surface->h)) {
    windowHost.fullRedraw = true;
    return;
  }
  // A request the display refused may have left the window showing anything.
  if (XErrorsCaught() != windowHost.xErrorsSeen) {
    windowHost.xErrorsSeen = XErrorsCaught();
    windowHost.fullRedraw = true;
  }
  const FrameState state = StateAt(now);
  Pixels pixels{static_cast<uint32_t*>(windowHost.canvas->pixels), windowHost.canvas->pitch / 4};
  const uint32_t margin = MarginColour(windowHost.image);
  if (margin != windowHost.drawnMargin) windowHost.fullRedraw = true;
  if (windowHost.fullRedraw) {
    DrawMargin(pixels, windowHost.layout, windowHost.image);
    windowHost.drawnMargin = margin;
  }
  int top = kScreenRows + 1;
  int bottom = 0;
  int left = kScreenCols + 1;
  int right = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      DrawnCell shown{};
      shown.cell = ShownCell(windowHost.image, state, row, col);
      const bool blinking = AttributeBlinks(shown.cell.attr);
      shown.glyphShown = !blinking || state.blinkOn;
      shown.cursor =
          state.cursorOn && row == windowHost.image.cursorRow && col == windowHost.image.cursorCol;
      DrawnCell& drawn = windowHost.drawn[row - 1][col - 1];
      if (!windowHost.fullRedraw && drawn == shown) continue;
      drawn = shown;
      DrawCell(pixels, windowHost.layout, windowHost.font, windowHost.image, state, row, col);
      top = std::min(top, row);
      bottom = std::max(bottom, row);
      left = std::min(left, col);
      right = std::max(right, col);
    }
  }
  const SDL_Rect whole{0, 0, windowHost.canvas->w, windowHost.canvas->h};
  SDL_Rect rect = whole;
  if (!windowHost.fullRedraw) {
    if (bottom == 0) return;
    const int cellWidth = kGlyphWidth * windowHost.layout.scale;
    const int cellHeight = kGlyphHeight * windowHost.layout.scale;
    const SDL_Rect cells{windowHost.layout.left + (left - 1) * cellWidth,
                         windowHost.layout.top + (top - 1) * cellHeight,
                         (right - left + 1) * cellWidth, (bottom - top + 1) * cellHeight};
    // In a window smaller than the screen changed cells may lie partly or wholly outside it; the
    // display refuses a rectangle that reaches beyond the surface.
    if (SDL_IntersectRect(&cells, &whole, &rect) == SDL_FALSE) return;
  }
  SDL_Rect target = rect;
  windowHost.fullRedraw = SDL_BlitSurface(windowHost.canvas, &rect, surface, &target) != 0 ||
                          SDL_UpdateWindowSurfaceRects(windowHost.window, &rect, 1) != 0;
}

// Something to draw: a changed screen, or a blink phase that turned.
bool DrawDue(double now) {
  if (windowHost.dirty) return true;
  const FrameState state = StateAt(now);
  const int row = std::clamp(windowHost.image.cursorRow, 1, kScreenRows);
  const int col = std::clamp(windowHost.image.cursorCol, 1, kScreenCols);
  if (windowHost.drawn[row - 1][col - 1].cursor != state.cursorOn) return true;
  for (const auto& line : windowHost.drawn) {
    for (const DrawnCell& cell : line) {
      if (AttributeBlinks(cell.cell.attr) && cell.glyphShown != state.blinkOn) return true;
    }
  }
  return false;
}

// ---- Events -----------------------------------------------------------------------------------

void SetPointerCell(int x, int y) {
  int row = 0;
  int col = 0;
  const bool inside = CellAtPixel(windowHost.layout, x, y, row, col);
  if (inside != windowHost.pointerInside) {
    windowHost.pointerInside = inside;
    SDL_ShowCursor(inside ? SDL_DISABLE : SDL_ENABLE);  // the game draws its own inside
    if (windowHost.pointerShown) windowHost.dirty = true;
  }
  if (inside && (row != windowHost.pointerRow || col != windowHost.pointerCol)) {
    windowHost.pointerRow = row;
    windowHost.pointerCol = col;
    if (windowHost.pointerShown) windowHost.dirty = true;
  }
}

HostInput PointerInput() {
  return MouseInput(windowHost.buttons, windowHost.pointerRow, windowHost.pointerCol);
}

void PushPointerMotion() {
  HostInput input = PointerInput();
  input.motion = true;
  PushMouse(windowHost.queue, input);
}

void PushPointerButtons() {
  PushMouse(windowHost.queue, PointerInput());
}

uint8_t ButtonBit(uint8_t button) {
  if (button == SDL_BUTTON_LEFT) return 1;
  if (button == SDL_BUTTON_RIGHT) return 2;
  return 0;
}

void ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(windowHost.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(windowHost.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  windowHost.dirty = windowHost.fullRedraw = true;
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      ReportHangUp();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        SDL_HideWindow(
            windowHost.window);  // the game stores itself and leaves; the window goes at once
        ReportHangUp();
      } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
        if (windowHost.pointerInside && windowHost.pointerShown) windowHost.dirty = true;
        windowHost.pointerInside = false;
      }
      break;
    case SDL_KEYDOWN: {
      const WindowKey key = MapKeyPress(event.key.keysym.sym, event.key.keysym.mod);
      windowHost.dropText = key.dropText;
      if (key.action == WindowKey::kFullScreen) ToggleFullScreen();
      if (key.action == WindowKey::kGameKey) PushBack(windowHost.queue, key.input);
      break;
    }
    case SDL_TEXTINPUT: {
      if (windowHost.dropText) {
        windowHost.dropText = false;
        break;
      }
      HostInput keys[SDL_TEXTINPUTEVENT_TEXT_SIZE];
      const int count = MapText(event.text.text, keys, SDL_TEXTINPUTEVENT_TEXT_SIZE);
      for (int i = 0; i < count; ++i) PushBack(windowHost.queue, keys[i]);
      break;
    }
    case SDL_MOUSEMOTION:
      SetPointerCell(event.motion.x, event.motion.y);
      if (windowHost.pointerInside) PushPointerMotion();
      break;
    case SDL_MOUSEBUTTONDOWN: {
      const uint8_t bit = ButtonBit(event.button.button);
      if (bit == 0) break;
      SetPointerCell(event.button.x, event.button.y);
      if (!windowHost.pointerInside) {
        windowHost.ignoredButtons |= bit;  // a click in the margin is no click on the screen
        break;
      }
      windowHost.buttons |= bit;
      PushPointerButtons();
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      const uint8_t bit = ButtonBit(event.button.button);
      if ((windowHost.ignoredButtons & bit) != 0) {
        windowHost.ignoredButtons &= static_cast<uint8_t>(~bit);
        break;
      }
      if ((windowHost.buttons & bit) == 0) break;
      // Released in the margin: the PC's pointer would have stopped at the screen's edge.
      SetPointerCell(event.button.x, event.button.y);
      if (!windowHost.pointerInside) {
        const int dx = event.button.x - windowHost.layout.left;
        const int dy = event.button.y - windowHost.layout.top;
        windowHost.pointerCol =
            std::clamp(dx / (kGlyphWidth * windowHost.layout.scale) + 1, 1, kScreenCols);
        windowHost.pointerRow =
            std::clamp(dy / (kGlyphHeight * windowHost.layout.scale) + 1, 1, kScreenRows);
      }
      windowHost.buttons &= static_cast<uint8_t>(~bit);
      PushPointerButtons();
      break;
    }
    default:
      break;
  }
}

// Called by SDL as it takes each event from the display, before the event waits in SDL's queue:
// a new size has already replaced the window's surface then, and an exposure has lost what the
// window showed, so whatever is drawn next is drawn and sent whole, even before the event
// itself is handled.
int WatchWindow(void* /*unused*/, SDL_Event* event) {
  if (event->type != SDL_WINDOWEVENT) return 0;
  switch (event->window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      windowHost.dirty = windowHost.fullRedraw = true;
      break;
    default:
      break;
  }
  return 0;
}

void TakeEvents() {
  const double now = windowHost.now();
  if (now - windowHost.lastPump >= kPumpInterval && !XDisplayLost()) {
    windowHost.lastPump = now;
    SDL_PumpEvents();
  }
  SDL_Event events[64];
  int count = 0;
  do {
    count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < count; ++i) HandleEvent(events[i]);
  } while (count == 64);
}

// ---- Host operations --------------------------------------------------------------------------

void Present(const ScreenImage& image, bool changed) {
  if (!windowHost.active) return;
  if (changed) {
    if (image.colourMode != windowHost.image.colourMode) windowHost.fullRedraw = true;
    windowHost.image = image;
    windowHost.dirty = true;
  }
  const double now = windowHost.now();
  if (now - windowHost.lastDraw >= windowHost.frameInterval && DrawDue(now)) Draw();
}

bool Poll(HostInput& input) {
  if (!windowHost.active) return false;
  CollectSignals();
  if (windowHost.queue.count == 0) TakeEvents();
  return PopFront(windowHost.queue, input);
}

void Idle(double seconds) {
  if (!windowHost.active) return;
  double now = windowHost.now();
  if (now - windowHost.lastDraw >= windowHost.frameInterval && DrawDue(now)) Draw();
  if (windowHost.queue.count > 0 || (HangUpSignalled() && !windowHost.hangUpReported) ||
      StopRequestWaiting()) {
    return;
  }
  // Wake for the next blink phase, the next frame of a change, or a signal.
  double wait = std::min(seconds, UntilNextPhase(now));
  if (windowHost.dirty) wait = std::min(wait, windowHost.lastDraw + windowHost.frameInterval - now);
  wait = std::min(wait, kLongestWait);
  if (wait <= 0) return;
  SDL_Event event;
  if (SDL_WaitEventTimeout(
          &event, std::max(1, static_cast<int>(std::ceil(wait * kMillisecondsPerSecond))))) {
    HandleEvent(event);
  }
}

bool MouseStart() {
  return windowHost.active;
}

void MousePointer(bool shown) {
  if (shown != windowHost.pointerShown && windowHost.pointerInside) windowHost.dirty = true;
  windowHost.pointerShown = shown;
}

void Exit(int code) {
  EndHostProcess(code, BlockStopSignals, StopWindowHost);
}

void StopAtExit() {
  StopWindowHost();
}

void SetIcon() {
  std::vector<uint32_t> pixels;
  const int size = 64;
  RenderIcon(windowHost.font, size, pixels);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4,
                                                         SDL_PIXELFORMAT_RGB888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(windowHost.window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return true;
  }
  return false;
}

bool WindowCanStart() {
  if (!DisplayAvailable()) return false;
  for (const std::string& path : FontPaths()) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0)
      return true;
  }
  return false;
}

bool StartWindowHost(Host& out, std::string& error) {
  if (windowHost.active) {
    error = "the window host is already running";
    return false;
  }
  if (!LoadVgaFont(FontPaths(), windowHost.font, error)) return false;
  // Without a display SDL would settle for drawing into memory: a game nobody can see.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool driverChosen = driver != nullptr && driver[0] != '\0';
  if (!driverChosen && !DisplayAvailable()) {
    error = "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
  }
  // With only an X display named, only X is tried (a Wayland library would complain first).
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!driverChosen && (wayland == nullptr || wayland[0] == '\0')) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  // The game handles SIGINT and SIGTERM itself and leaves in order; SDL must not take them over.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The screen changes a few cells at a time: the plain window surface is all it needs, where a
  // texture would bring up a whole OpenGL stack (and its threads) for nothing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  const char* used = SDL_GetCurrentVideoDriver();
  if (!driverChosen && used != nullptr &&
      (std::strcmp(used, "offscreen") == 0 || std::strcmp(used, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "cannot open a window: the display cannot be reached";
    return false;
  }
  // Twice the text mode's size when the desktop has room, else once.
  int scale = 2;
  SDL_Rect desktop{};
  if (SDL_GetDisplayUsableBounds(0, &desktop) == 0 &&
      (desktop.w < WindowWidthAt(2) || desktop.h < WindowHeightAt(2))) {
    scale = 1;
  }
  SDL_DisplayMode mode{};
  windowHost.frameInterval = 1.0 / kDefaultFrameRate;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
    windowHost.frameInterval = 1.0 / mode.refresh_rate;
  }
  windowHost.window =
      SDL_CreateWindow("ZANTHE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       WindowWidthAt(scale), WindowHeightAt(scale), SDL_WINDOW_RESIZABLE);
  if (windowHost.window == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // Xlib's own handlers of X errors and of a lost display end the process, the game unstored
  // (SDL's pass them on): both are logged and survived instead.
  if (used != nullptr && std::strcmp(used, "x11") == 0) CatchXErrors(windowHost.window);
  SDL_SetWindowMinimumSize(windowHost.window, kTextWidth, kTextHeight);
  SetIcon();
  SDL_StartTextInput();

  windowHost.image = ScreenImage{};
  windowHost.dirty = windowHost.fullRedraw = true;
  windowHost.drawnMargin = kNoMarginDrawn;
  windowHost.lastDraw = windowHost.lastPump = -1.0;
  windowHost.startTime = windowHost.now();
  windowHost.pointerShown = windowHost.pointerInside = false;
  windowHost.pointerRow = windowHost.pointerCol = 1;
  windowHost.buttons = windowHost.ignoredButtons = 0;
  windowHost.queue.head = windowHost.queue.count = 0;
  windowHost.hangUpReported = windowHost.dropText = false;
  windowHost.xErrorsSeen = XErrorsCaught();
  InstallStopSignals(nullptr);
  SDL_AddEventWatch(WatchWindow, nullptr);
  windowHost.active = true;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(windowHost.window, &width, &height);
  if (!MakeCanvas(width, height)) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    StopWindowHost();
    return false;
  }
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(StopAtExit);
    atExitRegistered = true;
  }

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
  out.monochrome = false;  // a window shows colour; the M letter asks for monochrome
  return true;
}

void StopWindowHost() {
  if (!windowHost.active) return;
  windowHost.active = false;
  SDL_DelEventWatch(WatchWindow, nullptr);
  RemoveStopSignals();
  if (windowHost.canvas != nullptr) SDL_FreeSurface(windowHost.canvas);
  windowHost.canvas = nullptr;
  // Without the display, destroying the window would wait for ever for the display to say it
  // is gone; the process ends soon and takes the rest with it.
  if (XDisplayLost()) return;
  SDL_DestroyWindow(windowHost.window);
  windowHost.window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t WindowHostId() {
  return windowHost.window != nullptr ? SDL_GetWindowID(windowHost.window) : 0;
}

FrameLayout WindowHostLayout() {
  return windowHost.layout;
}

bool WindowHostPixels(std::vector<uint32_t>& pixels, int& width, int& height) {
  if (!Usable()) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(windowHost.window);
  if (surface == nullptr) return false;
  SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
  if (copy == nullptr) return false;
  width = copy->w;
  height = copy->h;
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  SDL_LockSurface(copy);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(copy->pixels) +
                                                        static_cast<ptrdiff_t>(y) * copy->pitch);
    const size_t start = static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) pixels[start + static_cast<size_t>(x)] = row[x] & kRgbBits;
  }
  SDL_UnlockSurface(copy);
  SDL_FreeSurface(copy);
  return true;
}

void WindowHostDrawNow() {
  if (windowHost.active) Draw();
}

void SetWindowHostClock(double (*now)()) {
  windowHost.now = now != nullptr ? now : MonotonicNow;
}

}  // namespace zanthe
