// Writes a 32-bit pixel buffer (0x00RRGGBB) as an RGB PNG file: the window's screenshots and the
// game's icon.
#pragma once

#include <cstdint>
#include <string>

namespace zanthe {

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, int pitch);

}  // namespace zanthe
