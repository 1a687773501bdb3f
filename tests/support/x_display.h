// An X server's screen read back (the root window's pixels), and a window asked to close as a
// window manager's close button asks, for the tests that run the game under a virtual X server.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zanthe::testing {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  bool SavePng(const std::string& path) const;
};

// False when the display cannot be opened.
bool GrabXScreen(const std::string& display, Picture& out);
// Sends the window the WM_DELETE_WINDOW message; false when the display cannot be opened.
bool CloseXWindow(const std::string& display, unsigned long window);

}  // namespace zanthe::testing
