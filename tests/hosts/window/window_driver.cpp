/*
 * Hooks a script of waiting steps into the program's own input polling and runs Main on the test's
 * thread. Run swaps the host's poll and exit functions for PollFn and ExitFn; each poll gives the
 * script one Step, then asks the window host for input. Actions push SDL events, which the host
 * reads from the queue afterwards. Leaving the program, or passing the time limit, throws
 * WindowExit through Main back to Run.
 */
#include "window_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "hosts/window/window_host.h"
#include "match/main_loop.h"
#include "platform/platform.h"

namespace zanthe::testing {
namespace {

// Thrown in place of ending the process, so that the test can go on after the program leaves.
struct WindowExit {
  int code;
};

// The host's callbacks are plain functions without a context argument, so the running driver is
// kept here.
WindowDriver* active = nullptr;
bool (*hostPoll)(HostInput&) = nullptr;
std::chrono::steady_clock::time_point deadline;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool PollFn(HostInput& input) {
  if (std::chrono::steady_clock::now() > deadline) {
    StopWindowHost();
    throw WindowExit{-1};
  }
  // The step comes before the real poll, so events it pushes are already queued when the host
  // looks.
  active->Step();
  return hostPoll(input);
}

void ExitFn(int code) {
  StopWindowHost();
  throw WindowExit{code};
}

void Push(SDL_Event& event) {
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

}  // namespace

WindowDriver::WindowDriver() = default;
WindowDriver::~WindowDriver() {
  if (active == this) active = nullptr;
}

WindowDriver& WindowDriver::When(Condition condition, Action action, double delay) {
  Entry entry{std::move(condition), std::move(action), delay};
  // Inside an action insertAt_ is 0 or more and grows with each added step, so two steps added at
  // position 3 land at 3 and 4, in the order of the calls.
  if (insertAt_ >= 0) {
    steps_.insert(steps_.begin() + insertAt_++, std::move(entry));
  } else {
    steps_.push_back(std::move(entry));
  }
  return *this;
}

WindowDriver& WindowDriver::OnScreen(const std::string& text, Action action, double delay) {
  return When([text] { return ScreenShows(text); }, std::move(action), delay);
}

// Finishes at most one step per call. The condition needs to hold only once: seenAt keeps that
// moment, and after it only the delay counts.
void WindowDriver::Step() {
  if (next_ >= steps_.size()) return;
  Entry& step = steps_[next_];
  const double now = Seconds();
  if (step.seenAt < 0) {
    if (!step.condition()) return;
    step.seenAt = now;
  }
  if (now - step.seenAt < step.delay) return;
  // Moves on before the action runs, so added steps go after this one.
  ++next_;
  const Action action = step.action;  // the action may add steps, moving this one
  insertAt_ = static_cast<int>(next_);
  action();
  insertAt_ = -1;
}

int WindowDriver::Run(const std::string& commandLine, double limit) {
  // SDL reads these variables when it starts, so they are set before the host is.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Host host;
  std::string error;
  if (!StartWindowHost(host, error)) {
    ADD_FAILURE() << error;
    return -2;
  }
  // Saved before the swap, because PollFn passes each poll on to it.
  hostPoll = host.poll;
  host.poll = PollFn;
  host.exit = ExitFn;
  active = this;
  deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(limit * 1000));
  int code = -1;
  try {
    Main(host, commandLine);
  } catch (const WindowExit& exit) {
    code = exit.code;
  }
  active = nullptr;
  return code;
}

bool WindowDriver::ScreenShows(const std::string& text) {
  const ScreenImage& image = ScreenState();
  // Searches row by row, so text that runs over a line end is not found.
  for (int row = 0; row < kScreenRows; ++row) {
    std::string line;
    for (int col = 0; col < kScreenCols; ++col) line += static_cast<char>(image.cells[row][col].ch);
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string WindowDriver::Text(int row, int col, int length) {
  std::string out;
  // Stops at the right edge: ten characters from column 78 give only three.
  for (int i = 0; i < length && col + i <= kScreenCols; ++i)
    out += static_cast<char>(At(row, col + i).ch);
  return out;
}

std::string WindowDriver::Dump() {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) out += Text(row, 1, kScreenCols) + "\n";
  return out;
}

Cell WindowDriver::At(int row, int col) {
  return ScreenState().cells[row - 1][col - 1];
}

// Reads the top left pixel of the scaled block. At scale 2, x = 3 in column 2 lies (8 + 3) * 2 =
// 22 pixels right of the layout's left edge.
uint32_t WindowDriver::Shot::CellPixel(int row, int col, int x, int y) const {
  const int s = layout.scale;
  return At(layout.left + ((col - 1) * kGlyphWidth + x) * s,
            layout.top + ((row - 1) * kGlyphHeight + y) * s);
}

std::vector<uint8_t> WindowDriver::Shot::CellBits(int row, int col, uint32_t fg) const {
  std::vector<uint8_t> bits(kGlyphHeight, 0);
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x)
      if (CellPixel(row, col, x, y) == fg)
        bits[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> x);
  return bits;
}

WindowDriver::Shot WindowDriver::TakeShot() {
  PresentScreen();
  WindowHostDrawNow();
  Shot shot;
  // Kept with the pixels, so a later resize does not disturb reading this shot.
  shot.layout = WindowHostLayout();
  EXPECT_TRUE(WindowHostPixels(shot.pixels, shot.width, shot.height));
  return shot;
}

void WindowDriver::Press(SDL_Keycode key, uint16_t modifiers) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = WindowHostId();
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  Push(event);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  Push(event);
}

void WindowDriver::Type(const std::string& text) {
  for (char c : text) {
    // The key press comes first, as from a keyboard; for printable keys it means nothing.
    Press(static_cast<SDL_Keycode>(static_cast<unsigned char>(c)));
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = WindowHostId();
    // The event starts zeroed, so the byte is already terminated. One byte per event suits ASCII
    // text only.
    event.text.text[0] = c;
    Push(event);
  }
}

void WindowDriver::MoveTo(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = WindowHostId();
  event.motion.x = x;
  event.motion.y = y;
  Push(event);
}

void WindowDriver::ClickPixel(int x, int y, uint8_t button) {
  MoveTo(x, y);
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.windowID = WindowHostId();
  event.button.button = button;
  event.button.state = SDL_PRESSED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  Push(event);
  event.type = SDL_MOUSEBUTTONUP;
  event.button.state = SDL_RELEASED;
  Push(event);
}

void WindowDriver::Click(int row, int col, uint8_t button) {
  const FrameLayout layout = WindowHostLayout();
  const int s = layout.scale;
  // Aims at the middle of the cell: at scale 1, column 40 gives 39 * 8 + 4 = 316 pixels from the
  // left edge.
  ClickPixel(layout.left + ((col - 1) * kGlyphWidth + kGlyphWidth / 2) * s,
             layout.top + ((row - 1) * kGlyphHeight + kGlyphHeight / 2) * s, button);
}

void WindowDriver::CloseWindow() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = WindowHostId();
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  Push(event);
}

}  // namespace zanthe::testing
