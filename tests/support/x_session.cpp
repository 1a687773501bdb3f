/*
 * Starts a private X server and child processes, then turns screenshots back into text. A display
 * is constructed first, its name goes into the environment map, and that map is handed to the
 * process launcher. On the reading side, a screenshot must be taken in before any cell is read,
 * because the picture, window origin and layout stored then are what each pixel lookup uses. Row
 * reading and text search are built on single-cell matching against the loaded font.
 */
#include "support/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/pixel_files/font_files.h"

namespace zanthe::testing {

using std::chrono::milliseconds;

bool Installed(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  return out;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::string& log) {
  // A failed fork returns -1 to the caller. The caller owns a positive pid and has to reap it.
  const pid_t pid = fork();
  if (pid == 0) {
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, which exit would run and flush a second time.
    _exit(127);
  }
  return pid;
}

bool WaitUntil(const std::function<bool()>& condition, int ms) {
  const auto until = std::chrono::steady_clock::now() + milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    if (condition()) return true;
    std::this_thread::sleep_for(milliseconds(50));
  }
  // One last check after the deadline, so a condition met during the final sleep still counts, and
  // an `ms` of 0 still tests once.
  return condition();
}

VirtualDisplay::VirtualDisplay() {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1400x900x24",
                "-nolisten", "tcp"},
               {}, "/dev/null");
  // The parent must drop its write end, or a server that dies early would never give end of file
  // and the read loop would wait out its timeout.
  close(fds[1]);
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  char c = 0;
  while (poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return;
  // The server has said its number; wait until it really takes a client, as the game will be
  // one, so that a loaded machine does not make the game's first connection fail.
  for (int tries = 0; tries < 200; ++tries) {
    if (Display* x = XOpenDisplay((":" + number).c_str())) {
      XCloseDisplay(x);
      name_ = ":" + number;
      return;
    }
    std::this_thread::sleep_for(milliseconds(50));
  }
}

VirtualDisplay::~VirtualDisplay() {
  Stop();
}

void VirtualDisplay::Stop() {
  // The guard makes a second call, such as the destructor's after an explicit stop, do nothing. It
  // also keeps -1 from kill, where it would mean every process that may be signalled.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

std::map<std::string, std::string> GameEnvironment(const VirtualDisplay& display,
                                                   const std::string& suppressions) {
  return {{"DISPLAY", display.name()},
          {"SDL_AUDIODRIVER", "dummy"},
          {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" + suppressions}};
}

ScreenReader::ScreenReader() {
  std::string error;
  loaded_ = LoadVgaFont(FontPaths(), font_, error);
}

void ScreenReader::Take(const Picture& picture, int x, int y, int width, int height) {
  picture_ = picture;
  x_ = x;
  y_ = y;
  layout_ = LayoutFor(width, height);
}

// Rows and columns count from 1, glyph pixels from 0. At scale 2, `px` 3 in column 1 lies 6 screen
// pixels right of the layout's left edge.
uint32_t ScreenReader::Pixel(int row, int col, int px, int py) const {
  const int s = layout_.scale;
  return picture_.At(x_ + layout_.left + ((col - 1) * kGlyphWidth + px) * s,
                     y_ + layout_.top + ((row - 1) * kGlyphHeight + py) * s);
}

char ScreenReader::Char(int row, int col, uint32_t* fg, uint32_t* bg) const {
  // The cell's top left pixel is taken as the background; whatever differs from it is glyph.
  const uint32_t back = Pixel(row, col, 0, 0);
  uint32_t fore = back;
  uint8_t bits[kGlyphHeight] = {};
  for (int py = 0; py < kGlyphHeight; ++py)
    for (int px = 0; px < kGlyphWidth; ++px) {
      const uint32_t p = Pixel(row, col, px, py);
      if (p == back) continue;
      fore = p;
      // The leftmost pixel is the high bit: `px` 0 sets 0x80, `px` 3 sets 0x10.
      bits[py] |= static_cast<uint8_t>(0x80 >> px);
    }
  if (fg != nullptr) *fg = fore;
  if (bg != nullptr) *bg = back;
  // A cell of one colour reads as a space, even if a character is hidden in it by equal colours.
  if (fore == back) return ' ';
  for (int ch = 33; ch < 127; ++ch) {
    bool same = true;
    for (int py = 0; py < kGlyphHeight && same; ++py) same = font_.rows[ch][py] == bits[py];
    if (same) return static_cast<char>(ch);
  }
  return '?';
}

std::string ScreenReader::Row(int row) const {
  std::string out;
  for (int col = 1; col <= kScreenCols; ++col) out += Char(row, col);
  return out;
}

// Rows are searched one at a time, so text that wraps onto the next row is not found.
bool ScreenReader::Shows(const std::string& text) const {
  for (int row = 1; row <= kScreenRows; ++row)
    if (Row(row).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace zanthe::testing
