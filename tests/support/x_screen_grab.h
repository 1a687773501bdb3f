// Reads the pixels of an X server's screen (the root window) back, for the tests that run the
// game in a window under a virtual X server.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zanthe::testing {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool SavePng(const std::string& path) const;
};

// False when the display cannot be opened.
bool GrabXScreen(const std::string& display, Picture& out);

}  // namespace zanthe::testing
