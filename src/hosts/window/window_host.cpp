#include "hosts/window/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "hosts/window/window_keys.h"
#include "hosts/window/window_x_errors.h"
#include "platform/host_clock.h"
#include "platform/icon_image.h"
#include "platform/input_queue.h"
#include "platform/pixel_files/font_files.h"
#include "platform/stop_signals.h"

namespace zanthe {
namespace {

// ---- State ------------------------------------------------------------------------------------

bool gActive = false;
SDL_Window* gWindow = nullptr;
SDL_Surface* gCanvas = nullptr;  // what the window shows, drawn here and copied to the window
VgaFont gFont;
double gStartTime = 0;
double gFrameInterval = 1.0 / 60.0;
double gLastDraw = -1.0;
double gLastPump = -1.0;

ScreenImage gImage;
bool gDirty = true;
bool gFullRedraw = true;
FrameLayout gLayout;
uint32_t gDrawnMargin = 0xFFFFFFFF;
int gXErrorsSeen = 0;  // X errors caught up to the last frame
struct DrawnCell {
  Cell cell;
  bool glyphShown = false;
  bool cursor = false;
  bool operator==(const DrawnCell&) const = default;
};
DrawnCell gDrawn[kScreenRows][kScreenCols];

// The pointer.
bool gPointerShown = false;   // the game shows its pointer
bool gPointerInside = false;  // the real pointer is over the text area
int gPointerRow = 1;
int gPointerCol = 1;
uint8_t gButtons = 0;         // buttons held that the game was told of
uint8_t gIgnoredButtons = 0;  // buttons pressed in the margin, ignored until released

// Input.
constexpr int kQueueSize = 512;
InputQueue<kQueueSize> gQueue;
bool gHangUpReported = false;
bool gDropText = false;  // the next text input belongs to a key already handled

void ReportHangUp() {
  if (gHangUpReported) return;
  gHangUpReported = true;
  HostInput event;
  event.kind = HostInput::kHangUp;
  PushFront(gQueue, event);
}

// The window is usable: open, and its display still there.
bool Usable() {
  return gActive && !XDisplayLost();
}

void CollectSignals() {
  // Without its display the window is as good as closed.
  if (HangUpSignalled() || XDisplayLost()) ReportHangUp();
  if (TakeStopRequest()) {
    HostInput event;
    event.kind = HostInput::kInterrupt;
    PushFront(gQueue, event);
  }
}

// ---- Drawing ----------------------------------------------------------------------------------

FrameState StateAt(double now) {
  FrameState state;
  const double phase = std::fmod(now - gStartTime, kBlinkPeriod) / kBlinkPeriod;
  state.blinkOn = phase < 0.5;
  state.cursorOn = phase < 0.25 || (phase >= 0.5 && phase < 0.75);
  if (gPointerShown && gPointerInside) {
    state.pointerRow = gPointerRow;
    state.pointerCol = gPointerCol;
  }
  return state;
}

// Seconds until the cursor's or the characters' blink phase next turns.
double UntilNextPhase(double now) {
  const double quarter = kBlinkPeriod / 4;
  const double into = std::fmod(now - gStartTime, quarter);
  return quarter - into;
}

// The canvas has the size of the window's surface; a new size is a new canvas, drawn whole.
bool MakeCanvas(int width, int height) {
  if (gCanvas != nullptr && gCanvas->w == width && gCanvas->h == height) return true;
  if (gCanvas != nullptr) SDL_FreeSurface(gCanvas);
  gCanvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  gLayout = LayoutFor(width, height);
  gFullRedraw = true;
  return gCanvas != nullptr;
}

void Draw() {
  if (!Usable()) return;
  const double now = MonotonicNow();
  gLastDraw = now;
  gDirty = false;
  // Fetched for every frame: SDL replaces the surface whenever the window has changed size, and
  // the canvas and the rectangle sent to the display must be those of the surface in use. A
  // window of no size (or none to be had) shows nothing; the next frame that can is drawn whole.
  SDL_Surface* surface = SDL_GetWindowSurface(gWindow);
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0 ||
      !MakeCanvas(surface->w, surface->h)) {
    gFullRedraw = true;
    return;
  }
  // A request the display refused may have left the window showing anything.
  if (XErrorsCaught() != gXErrorsSeen) {
    gXErrorsSeen = XErrorsCaught();
    gFullRedraw = true;
  }
  const FrameState state = StateAt(now);
  Pixels pixels{static_cast<uint32_t*>(gCanvas->pixels), gCanvas->pitch / 4};
  const uint32_t margin = MarginColour(gImage);
  if (margin != gDrawnMargin) gFullRedraw = true;
  if (gFullRedraw) {
    DrawMargin(pixels, gLayout, gImage);
    gDrawnMargin = margin;
  }
  int top = kScreenRows + 1;
  int bottom = 0;
  int left = kScreenCols + 1;
  int right = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      DrawnCell shown{};
      shown.cell = ShownCell(gImage, state, row, col);
      const bool blinking = (shown.cell.attr & 0x80) != 0;
      shown.glyphShown = !blinking || state.blinkOn;
      shown.cursor = state.cursorOn && row == gImage.cursorRow && col == gImage.cursorCol;
      DrawnCell& drawn = gDrawn[row - 1][col - 1];
      if (!gFullRedraw && drawn == shown) continue;
      drawn = shown;
      DrawCell(pixels, gLayout, gFont, gImage, state, row, col);
      top = std::min(top, row);
      bottom = std::max(bottom, row);
      left = std::min(left, col);
      right = std::max(right, col);
    }
  }
  const SDL_Rect whole{0, 0, gCanvas->w, gCanvas->h};
  SDL_Rect rect = whole;
  if (!gFullRedraw) {
    if (bottom == 0) return;
    const int cellWidth = kGlyphWidth * gLayout.scale;
    const int cellHeight = kGlyphHeight * gLayout.scale;
    const SDL_Rect cells{gLayout.left + (left - 1) * cellWidth,
                         gLayout.top + (top - 1) * cellHeight, (right - left + 1) * cellWidth,
                         (bottom - top + 1) * cellHeight};
    // In a window smaller than the screen changed cells may lie partly or wholly outside it; the
    // display refuses a rectangle that reaches beyond the surface.
    if (SDL_IntersectRect(&cells, &whole, &rect) == SDL_FALSE) return;
  }
  SDL_Rect target = rect;
  gFullRedraw = SDL_BlitSurface(gCanvas, &rect, surface, &target) != 0 ||
                SDL_UpdateWindowSurfaceRects(gWindow, &rect, 1) != 0;
}

// Something to draw: a changed screen, or a blink phase that turned.
bool DrawDue(double now) {
  if (gDirty) return true;
  const FrameState state = StateAt(now);
  const int row = std::clamp(gImage.cursorRow, 1, kScreenRows);
  const int col = std::clamp(gImage.cursorCol, 1, kScreenCols);
  if (gDrawn[row - 1][col - 1].cursor != state.cursorOn) return true;
  for (const auto& line : gDrawn) {
    for (const DrawnCell& cell : line) {
      if ((cell.cell.attr & 0x80) != 0 && cell.glyphShown != state.blinkOn) return true;
    }
  }
  return false;
}

// ---- Events -----------------------------------------------------------------------------------

void SetPointerCell(int x, int y) {
  int row = 0;
  int col = 0;
  const bool inside = CellAtPixel(gLayout, x, y, row, col);
  if (inside != gPointerInside) {
    gPointerInside = inside;
    SDL_ShowCursor(inside ? SDL_DISABLE : SDL_ENABLE);  // the game draws its own inside
    if (gPointerShown) gDirty = true;
  }
  if (inside && (row != gPointerRow || col != gPointerCol)) {
    gPointerRow = row;
    gPointerCol = col;
    if (gPointerShown) gDirty = true;
  }
}

void PushMouse(bool motion) {
  HostInput event;
  event.kind = HostInput::kMouse;
  event.buttons = gButtons;
  event.row = static_cast<uint8_t>(gPointerRow);
  event.col = static_cast<uint8_t>(gPointerCol);
  event.motion = motion;
  // A burst of motion only needs its last position.
  HostInput* last = LastQueued(gQueue);
  if (motion && last != nullptr && last->kind == HostInput::kMouse && last->motion &&
      last->buttons == event.buttons) {
    *last = event;
    return;
  }
  PushBack(gQueue, event);
}

uint8_t ButtonBit(uint8_t button) {
  if (button == SDL_BUTTON_LEFT) return 1;
  if (button == SDL_BUTTON_RIGHT) return 2;
  return 0;
}

void ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(gWindow, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  gDirty = gFullRedraw = true;
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      ReportHangUp();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        SDL_HideWindow(gWindow);  // the game stores itself and leaves; the window goes at once
        ReportHangUp();
      } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
        if (gPointerInside && gPointerShown) gDirty = true;
        gPointerInside = false;
      }
      break;
    case SDL_KEYDOWN: {
      const WindowKey key = MapKeyPress(event.key.keysym.sym, event.key.keysym.mod);
      gDropText = key.dropText;
      if (key.action == WindowKey::kFullScreen) ToggleFullScreen();
      if (key.action == WindowKey::kGameKey) PushBack(gQueue, key.input);
      break;
    }
    case SDL_TEXTINPUT: {
      if (gDropText) {
        gDropText = false;
        break;
      }
      HostInput keys[SDL_TEXTINPUTEVENT_TEXT_SIZE];
      const int count = MapText(event.text.text, keys, SDL_TEXTINPUTEVENT_TEXT_SIZE);
      for (int i = 0; i < count; ++i) PushBack(gQueue, keys[i]);
      break;
    }
    case SDL_MOUSEMOTION:
      SetPointerCell(event.motion.x, event.motion.y);
      if (gPointerInside) PushMouse(true);
      break;
    case SDL_MOUSEBUTTONDOWN: {
      const uint8_t bit = ButtonBit(event.button.button);
      if (bit == 0) break;
      SetPointerCell(event.button.x, event.button.y);
      if (!gPointerInside) {
        gIgnoredButtons |= bit;  // a click in the margin is no click on the screen
        break;
      }
      gButtons |= bit;
      PushMouse(false);
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      const uint8_t bit = ButtonBit(event.button.button);
      if ((gIgnoredButtons & bit) != 0) {
        gIgnoredButtons &= static_cast<uint8_t>(~bit);
        break;
      }
      if ((gButtons & bit) == 0) break;
      // Released in the margin: the PC's pointer would have stopped at the screen's edge.
      SetPointerCell(event.button.x, event.button.y);
      if (!gPointerInside) {
        const int dx = event.button.x - gLayout.left;
        const int dy = event.button.y - gLayout.top;
        gPointerCol = std::clamp(dx / (kGlyphWidth * gLayout.scale) + 1, 1, kScreenCols);
        gPointerRow = std::clamp(dy / (kGlyphHeight * gLayout.scale) + 1, 1, kScreenRows);
      }
      gButtons &= static_cast<uint8_t>(~bit);
      PushMouse(false);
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
      gDirty = gFullRedraw = true;
      break;
    default:
      break;
  }
  return 0;
}

void TakeEvents() {
  const double now = MonotonicNow();
  if (now - gLastPump >= 0.002 && !XDisplayLost()) {  // the search polls often
    gLastPump = now;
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
  if (!gActive) return;
  if (changed) {
    if (image.colourMode != gImage.colourMode) gFullRedraw = true;
    gImage = image;
    gDirty = true;
  }
  const double now = MonotonicNow();
  if (now - gLastDraw >= gFrameInterval && DrawDue(now)) Draw();
}

bool Poll(HostInput& input) {
  if (!gActive) return false;
  CollectSignals();
  if (gQueue.count == 0) TakeEvents();
  return PopFront(gQueue, input);
}

void Idle(double seconds) {
  if (!gActive) return;
  double now = MonotonicNow();
  if (now - gLastDraw >= gFrameInterval && DrawDue(now)) Draw();
  if (gQueue.count > 0 || (HangUpSignalled() && !gHangUpReported) || StopRequestWaiting()) {
    return;
  }
  // Wake for the next blink phase, the next frame of a change, or a signal.
  double wait = std::min(seconds, UntilNextPhase(now));
  if (gDirty) wait = std::min(wait, gLastDraw + gFrameInterval - now);
  wait = std::min(wait, 0.1);
  if (wait <= 0) return;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, std::max(1, static_cast<int>(std::ceil(wait * 1000))))) {
    HandleEvent(event);
  }
}

bool MouseStart() {
  return gActive;
}

void MousePointer(bool shown) {
  if (shown != gPointerShown && gPointerInside) gDirty = true;
  gPointerShown = shown;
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
  RenderIcon(gFont, size, pixels);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4,
                                                         SDL_PIXELFORMAT_RGB888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(gWindow, icon);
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

bool StartWindowHost(Host& out, std::string& error) {
  if (gActive) {
    error = "the window host is already running";
    return false;
  }
  if (!LoadVgaFont(FontPaths(), gFont, error)) return false;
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
  gFrameInterval = 1.0 / 60.0;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
    gFrameInterval = 1.0 / mode.refresh_rate;
  }
  gWindow = SDL_CreateWindow("ZANTHE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             WindowWidthAt(scale), WindowHeightAt(scale), SDL_WINDOW_RESIZABLE);
  if (gWindow == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // Xlib's own handlers of X errors and of a lost display end the process, the game unstored
  // (SDL's pass them on): both are logged and survived instead.
  if (used != nullptr && std::strcmp(used, "x11") == 0) CatchXErrors(gWindow);
  SDL_SetWindowMinimumSize(gWindow, kTextWidth, kTextHeight);
  SetIcon();
  SDL_StartTextInput();

  gImage = ScreenImage{};
  gDirty = gFullRedraw = true;
  gDrawnMargin = 0xFFFFFFFF;
  gLastDraw = gLastPump = -1.0;
  gStartTime = MonotonicNow();
  gPointerShown = gPointerInside = false;
  gPointerRow = gPointerCol = 1;
  gButtons = gIgnoredButtons = 0;
  gQueue.head = gQueue.count = 0;
  gHangUpReported = gDropText = false;
  gXErrorsSeen = XErrorsCaught();
  InstallStopSignals(nullptr);
  SDL_AddEventWatch(WatchWindow, nullptr);
  gActive = true;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(gWindow, &width, &height);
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
  if (!gActive) return;
  gActive = false;
  SDL_DelEventWatch(WatchWindow, nullptr);
  RemoveStopSignals();
  if (gCanvas != nullptr) SDL_FreeSurface(gCanvas);
  gCanvas = nullptr;
  // Without the display, destroying the window would wait for ever for the display to say it
  // is gone; the process ends soon and takes the rest with it.
  if (XDisplayLost()) return;
  SDL_DestroyWindow(gWindow);
  gWindow = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t WindowHostId() {
  return gWindow != nullptr ? SDL_GetWindowID(gWindow) : 0;
}

FrameLayout WindowHostLayout() {
  return gLayout;
}

bool WindowHostPixels(std::vector<uint32_t>& pixels, int& width, int& height) {
  if (!Usable()) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(gWindow);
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
    for (int x = 0; x < width; ++x) pixels[start + static_cast<size_t>(x)] = row[x] & 0xFFFFFF;
  }
  SDL_UnlockSurface(copy);
  SDL_FreeSurface(copy);
  return true;
}

void WindowHostDrawNow() {
  if (gActive) Draw();
}

}  // namespace zanthe
