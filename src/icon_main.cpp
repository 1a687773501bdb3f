// Draws the game's icon from the VGA font into PNG files, one per size (run at build time):
// `zanthe-icon DIR SIZE...` writes DIR/<SIZE>x<SIZE>/apps/zanthe.png as the hicolor icon theme
// lays them out. Without a font no icon is drawn (old ones are removed), and the build goes on.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/icon_image.h"
#include "platform/pixel_files/font_files.h"
#include "platform/pixel_files/png_file.h"

namespace {

// 16, 48 or a multiple of 32, up to 1024: the sizes that the icon's cells fill exactly.
bool DrawableSize(const char* text, int& size) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 16 || value > 1024) return false;
  size = static_cast<int>(value);
  return size == 16 || size == 48 || size % 32 == 0;
}

std::filesystem::path IconPath(const std::filesystem::path& dir, int size) {
  const std::string name = std::to_string(size).append("x").append(std::to_string(size));
  return dir / name / "apps" / "zanthe.png";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "Usage: zanthe-icon DIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) {
    int size = 0;
    if (!DrawableSize(argv[i], size)) {
      std::fprintf(stderr, "zanthe-icon: no icon of size %s (16, 48 or a multiple of 32)\n",
                   argv[i]);
      return 2;
    }
    sizes.push_back(size);
  }
  static zanthe::VgaFont font;
  std::string error;
  std::error_code ec;
  if (!zanthe::LoadVgaFont(zanthe::FontPaths(), font, error)) {
    std::fprintf(stderr, "zanthe-icon: %s; no icon drawn\n", error.c_str());
    for (int size : sizes) std::filesystem::remove(IconPath(dir, size), ec);
    return 0;
  }
  std::vector<uint32_t> pixels;
  for (int size : sizes) {
    const std::filesystem::path path = IconPath(dir, size);
    zanthe::RenderIcon(font, size, pixels);
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!zanthe::WritePng(path.string(), pixels.data(), size, size, size)) {
      std::fprintf(stderr, "zanthe-icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
