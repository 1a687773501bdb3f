#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "hosts/web/baked_font.h"
#include "hosts/web/screen_text.h"
#include "hosts/web/web_keys.h"
#include "platform/attribute.h"
#include "platform/host_clock.h"
#include "platform/input_queue.h"
#include "platform/text_mode_image.h"

// The page's side, in web_host_library.js.
extern "C" {
// Gives the browser a turn (a message to itself, not a timer: browsers hold timers back).
void zanthe_web_yield();
// Sleeps until input arrives, or for at most `milliseconds`.
void zanthe_web_wait(double milliseconds);
// Puts the rectangle of the RGBA text-area image (kTextWidth pixels a row) on the canvas.
void zanthe_web_show(const uint8_t* rgba, int x, int y, int width, int height);
void zanthe_web_text(const char* utf8, int length);
void zanthe_web_border(int rgb);
void zanthe_web_tone(double frequency, double seconds);
void zanthe_web_file_stored(const char* name);
void zanthe_web_pointer(int shown);
void zanthe_web_ended(int code);
int zanthe_web_query(char* out, int capacity);
}

namespace zanthe {
namespace {

// The browser gets a turn at least this often while the game computes (well inside the 20 ms
// after which a page feels stuck), and the screen is drawn at most at this rate.
constexpr double kYieldInterval = 0.008;
constexpr double kFrameInterval = 1.0 / 60.0;
constexpr double kLongestWait = 0.1;
constexpr double kMillisecondsPerSecond = 1000;
constexpr int kQueueSize = 512;
constexpr int kRgbaBytes = 4;
constexpr uint8_t kOpaque = 0xFF;
constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
constexpr uint32_t kByte = 0xFF;

enum class MouseEvent : uint8_t { kMove, kDown, kUp, kLeave };

struct DrawnCell {
  Cell cell;
  bool glyphShown = false;
  bool cursor = false;
  bool operator==(const DrawnCell&) const = default;
};

struct WebHostState {
  bool active = false;
  bool leaving = false;  // the page is going away: nothing waits any more
  bool hangUpReported = false;
  double startTime = 0;
  double lastDraw = -1.0;
  double lastYield = 0;

  ScreenImage image;
  bool dirty = true;
  bool fullRedraw = true;
  int shownBorder = -1;
  DrawnCell drawn[kScreenRows][kScreenCols];
  uint32_t pixels[kTextHeight * kTextWidth] = {};
  uint8_t rgba[kTextHeight * kTextWidth * kRgbaBytes] = {};
  char text[kScreenTextBytes] = {};
  int textLength = 0;

  bool pointerShown = false;   // the game shows its pointer
  bool pointerInside = false;  // the page's pointer is over the text area
  int pointerRow = 1;
  int pointerCol = 1;
  uint8_t buttons = 0;  // buttons held that the game was told of

  InputQueue<kQueueSize> queue;
};

WebHostState web;

// ---- Drawing ----------------------------------------------------------------------------------

constexpr FrameLayout kLayout{kTextWidth, kTextHeight, 1, 0, 0};

FrameState StateAt(double now) {
  FrameState state = BlinkPhasesAt(now - web.startTime);
  if (web.pointerShown && web.pointerInside) {
    state.pointerRow = web.pointerRow;
    state.pointerCol = web.pointerCol;
  }
  return state;
}

double UntilNextPhase(double now) {
  return UntilNextBlinkPhase(now - web.startTime);
}

// Copies a rectangle of the drawn pixels into the canvas's byte order and hands it over.
void Show(int x, int y, int width, int height) {
  for (int row = y; row < y + height; ++row) {
    for (int col = x; col < x + width; ++col) {
      const size_t at = static_cast<size_t>(row) * kTextWidth + static_cast<size_t>(col);
      const uint32_t pixel = web.pixels[at];
      uint8_t* out = &web.rgba[at * kRgbaBytes];
      out[0] = static_cast<uint8_t>((pixel >> kRedShift) & kByte);
      out[1] = static_cast<uint8_t>((pixel >> kGreenShift) & kByte);
      out[2] = static_cast<uint8_t>(pixel & kByte);
      out[3] = kOpaque;
    }
  }
  zanthe_web_show(web.rgba, x, y, width, height);
}

void MirrorText() {
  char text[kScreenTextBytes];
  const int length = ScreenTextUtf8(web.image, text);
  if (length == web.textLength && std::memcmp(text, web.text, static_cast<size_t>(length)) == 0) {
    return;
  }
  std::memcpy(web.text, text, static_cast<size_t>(length));
  web.textLength = length;
  zanthe_web_text(web.text, web.textLength);
}

void Draw(double now) {
  web.lastDraw = now;
  const bool changed = web.dirty;
  web.dirty = false;
  const int border = static_cast<int>(MarginColour(web.image));
  if (border != web.shownBorder) {
    web.shownBorder = border;
    zanthe_web_border(border);
  }
  if (changed) MirrorText();
  const FrameState state = StateAt(now);
  const Pixels pixels{web.pixels, kTextWidth};
  int top = kScreenRows + 1;
  int bottom = 0;
  int left = kScreenCols + 1;
  int right = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      DrawnCell shown{};
      shown.cell = ShownCell(web.image, state, row, col);
      const bool blinking = AttributeBlinks(shown.cell.attr);
      shown.glyphShown = !blinking || state.blinkOn;
      shown.cursor = state.cursorOn && row == web.image.cursorRow && col == web.image.cursorCol;
      DrawnCell& drawn = web.drawn[row - 1][col - 1];
      if (!web.fullRedraw && drawn == shown) continue;
      drawn = shown;
      DrawCell(pixels, kLayout, BakedFont(), web.image, state, row, col);
      top = std::min(top, row);
      bottom = std::max(bottom, row);
      left = std::min(left, col);
      right = std::max(right, col);
    }
  }
  web.fullRedraw = false;
  if (bottom == 0) return;
  Show((left - 1) * kGlyphWidth, (top - 1) * kGlyphHeight, (right - left + 1) * kGlyphWidth,
       (bottom - top + 1) * kGlyphHeight);
}

// Something to draw: a changed screen, or a blink phase that turned.
bool DrawDue(double now) {
  if (web.dirty) return true;
  const FrameState state = StateAt(now);
  const int row = std::clamp(web.image.cursorRow, 1, kScreenRows);
  const int col = std::clamp(web.image.cursorCol, 1, kScreenCols);
  if (web.drawn[row - 1][col - 1].cursor != state.cursorOn) return true;
  for (const auto& line : web.drawn) {
    for (const DrawnCell& cell : line) {
      if (AttributeBlinks(cell.cell.attr) && cell.glyphShown != state.blinkOn) return true;
    }
  }
  return false;
}

void DrawIfDue(double now) {
  if (now - web.lastDraw >= kFrameInterval && DrawDue(now)) Draw(now);
}

// ---- Host operations --------------------------------------------------------------------------

void Yield() {
  zanthe_web_yield();
  web.lastYield = MonotonicNow();
}

bool Poll(HostInput& input) {
  if (!web.active) return false;
  if (web.queue.count == 0 && !web.leaving) {
    const double now = MonotonicNow();
    if (now - web.lastYield >= kYieldInterval) {
      DrawIfDue(now);
      Yield();
    }
  }
  return PopFront(web.queue, input);
}

void Idle(double seconds) {
  if (!web.active) return;
  const double now = MonotonicNow();
  DrawIfDue(now);
  if (web.queue.count > 0 || web.leaving) return;
  double wait = std::min({seconds, UntilNextPhase(now), kLongestWait});
  if (web.dirty) wait = std::min(wait, web.lastDraw + kFrameInterval - now);
  if (wait <= 0) return;
  zanthe_web_wait(wait * kMillisecondsPerSecond);
  web.lastYield = MonotonicNow();
}

void Present(const ScreenImage& image, bool changed) {
  if (!web.active) return;
  if (changed) {
    if (image.colourMode != web.image.colourMode) web.fullRedraw = true;
    web.image = image;
    web.dirty = true;
  }
  DrawIfDue(MonotonicNow());
}

void Sound(double frequency, double seconds) {
  zanthe_web_tone(frequency, seconds);
}

bool MouseStart() {
  return web.active;
}

void MousePointer(bool shown) {
  if (shown != web.pointerShown) {
    if (web.pointerInside) web.dirty = true;
    zanthe_web_pointer(shown ? 1 : 0);
  }
  web.pointerShown = shown;
}

void FileStored(const char* name) {
  zanthe_web_file_stored(name);
}

void Exit(int code) {
  web.active = false;
  Draw(MonotonicNow());  // the last screen, with the colours set back
  zanthe_web_ended(code);
  emscripten_force_exit(code);
}

// ---- Input from the page ----------------------------------------------------------------------

HostInput PointerInput() {
  return MouseInput(web.buttons, web.pointerRow, web.pointerCol);
}

void PushPointerMotion() {
  HostInput input = PointerInput();
  input.motion = true;
  PushMouse(web.queue, input);
}

void PushPointerButtons() {
  PushMouse(web.queue, PointerInput());
}

void SetPointerCell(int x, int y) {
  int row = 0;
  int col = 0;
  const bool inside = x >= 0 && y >= 0 && CellAtPixel(kLayout, x, y, row, col);
  if (inside != web.pointerInside) {
    web.pointerInside = inside;
    if (web.pointerShown) web.dirty = true;
  }
  if (inside && (row != web.pointerRow || col != web.pointerCol)) {
    web.pointerRow = row;
    web.pointerCol = col;
    if (web.pointerShown) web.dirty = true;
  }
}

uint8_t ButtonBit(int button) {
  constexpr int kMainButton = 0;
  constexpr int kSecondaryButton = 2;
  if (button == kMainButton) return 1;
  if (button == kSecondaryButton) return 2;
  return 0;
}

}  // namespace

void StartWebHost(Host& out) {
  web.active = true;
  web.startTime = web.lastYield = MonotonicNow();
  out = Host{};
  out.now = MonotonicNow;
  out.secondsSinceMidnight = LocalSecondsSinceMidnight;
  out.poll = Poll;
  out.idle = Idle;
  out.present = Present;
  out.sound = Sound;
  out.mouseStart = MouseStart;
  out.mousePointer = MousePointer;
  out.fileStored = FileStored;
  out.exit = Exit;
  out.monochrome = false;  // a canvas shows colour; the letter M asks for monochrome
}

void WebCommandLine(char* out, int capacity) {
  const int length = zanthe_web_query(out, capacity);
  out[std::clamp(length, 0, capacity - 1)] = '\0';
}

}  // namespace zanthe

// ---- Exports the page's script calls ------------------------------------------------------------

extern "C" {

// A key press (see MapWebKey); returns what became of it: 0 the browser's, 1 the game's, 2 full
// screen.
EMSCRIPTEN_KEEPALIVE int zanthe_web_key(int name, int character, int modifiers) {
  using zanthe::web;
  const zanthe::WebKey key =
      zanthe::MapWebKey(static_cast<zanthe::WebKeyName>(name), static_cast<char32_t>(character),
                        static_cast<uint8_t>(modifiers));
  if (key.action == zanthe::WebKey::kGameKey && web.active) PushBack(web.queue, key.input);
  return static_cast<int>(key.action);
}

// The pointer at (x, y) in the text area's own pixels (outside it in the margin): moved, a button
// pressed or released, or gone from the page.
EMSCRIPTEN_KEEPALIVE void zanthe_web_mouse(int kind, int x, int y, int button) {
  using zanthe::MouseEvent;
  using zanthe::web;
  if (!web.active) return;
  switch (static_cast<MouseEvent>(kind)) {
    case MouseEvent::kMove:
      zanthe::SetPointerCell(x, y);
      if (web.pointerInside) zanthe::PushPointerMotion();
      break;
    case MouseEvent::kDown: {
      const uint8_t bit = zanthe::ButtonBit(button);
      zanthe::SetPointerCell(x, y);
      if (bit == 0 || !web.pointerInside) break;  // a click in the margin is no click
      web.buttons |= bit;
      zanthe::PushPointerButtons();
      break;
    }
    case MouseEvent::kUp: {
      const uint8_t bit = zanthe::ButtonBit(button);
      if ((web.buttons & bit) == 0) break;
      // Released in the margin: the PC's pointer would have stopped at the screen's edge.
      zanthe::SetPointerCell(x, y);
      if (!web.pointerInside) {
        web.pointerCol = std::clamp(x / zanthe::kGlyphWidth + 1, 1, zanthe::kScreenCols);
        web.pointerRow = std::clamp(y / zanthe::kGlyphHeight + 1, 1, zanthe::kScreenRows);
      }
      web.buttons &= static_cast<uint8_t>(~bit);
      zanthe::PushPointerButtons();
      break;
    }
    case MouseEvent::kLeave:
      if (web.pointerInside && web.pointerShown) web.dirty = true;
      web.pointerInside = false;
      break;
  }
}

// The page is going away: the game is told as a terminal tells it of a hang-up, and from now on
// it never waits, so that it stores itself before the page's script returns.
EMSCRIPTEN_KEEPALIVE void zanthe_web_hang_up() {
  using zanthe::web;
  web.leaving = true;
  if (!web.active || web.hangUpReported) return;
  web.hangUpReported = true;
  zanthe::HostInput event;
  event.kind = zanthe::HostInput::kHangUp;
  PushFront(web.queue, event);
}

}  // extern "C"
