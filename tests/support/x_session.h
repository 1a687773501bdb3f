// Running the game in its window under a virtual X server, for the end-to-end tests and the
// window's idle benchmark: the server (Xvfb), the game as a child process, commands such as
// xdotool, and the text screen read back from screenshots cell by cell against the VGA font.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/text_mode_image.h"
#include "platform/vga_font.h"
#include "support/x_display.h"

namespace zanthe::testing {

// True when `program` is on the PATH.
bool Installed(const char* program);
// What a shell command prints on standard output.
std::string Output(const std::string& command);
// Starts `argv` with `env` added, standard input from /dev/null, its output to `log`.
pid_t Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::string& log);
// Polls `condition` every 50 ms for at most `ms` milliseconds.
bool WaitUntil(const std::function<bool()>& condition, int ms);

// A virtual X server on a display number of its own, for the life of the object. The server
// picks a free number itself and writes it to a pipe (-displayfd), so that tests running at the
// same time never share a server.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& name() const { return name_; }  // empty when no server started
  // Ends the server now, as when a session closes: its clients lose their connection.
  void Stop();

 private:
  std::string name_;
  pid_t pid_ = -1;
};

// The game's environment on `display`: no sound device, and the leak checker of the sanitizer
// build told about what system libraries keep to the end (`suppressions`, a file).
std::map<std::string, std::string> GameEnvironment(const VirtualDisplay& display,
                                                   const std::string& suppressions);

// Reads the text screen back from a screenshot: each cell's two colours and the glyph whose
// bits they make.
class ScreenReader {
 public:
  ScreenReader();
  bool loaded() const { return loaded_; }
  // The window's place on the screen and its size.
  void Take(const Picture& picture, int x, int y, int width, int height);
  uint32_t Pixel(int row, int col, int px, int py) const;
  // The character in the cell, '?' when no glyph matches, with its colours.
  char Char(int row, int col, uint32_t* fg = nullptr, uint32_t* bg = nullptr) const;
  std::string Row(int row) const;
  bool Shows(const std::string& text) const;

 private:
  VgaFont font_;
  bool loaded_ = false;
  Picture picture_;
  FrameLayout layout_;
  int x_ = 0;
  int y_ = 0;
};

}  // namespace zanthe::testing
