// Draws the game's icon from the VGA font into a PNG file (run at build time). Without a font
// the icon is left out, and the build goes on.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "platform/vga_font.h"
#include "platform/window_host.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: zanthe-icon FILE.png\n");
    return 2;
  }
  static zanthe::VgaFont font;
  std::string error;
  if (!zanthe::LoadVgaFont(zanthe::FontPaths(), font, error)) {
    std::fprintf(stderr, "zanthe-icon: %s; no icon drawn\n", error.c_str());
    std::remove(argv[1]);
    return 0;
  }
  std::vector<uint32_t> pixels;
  int size = 0;
  zanthe::RenderIcon(font, 2, pixels, size);
  if (!zanthe::WritePng(argv[1], pixels.data(), size, size, size)) {
    std::fprintf(stderr, "zanthe-icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
