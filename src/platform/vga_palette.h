// The sixteen text-mode colours as a VGA adapter shows them (0xRRGGBB), by colour number: 0 black,
// 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey, and 8 to 15 their bright forms.
#pragma once

#include <cstdint>

namespace zanthe {

inline constexpr uint32_t kVgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A monochrome adapter's two intensities.
inline constexpr uint32_t kMonoNormal = 0xAAAAAA;
inline constexpr uint32_t kMonoBright = 0xFFFFFF;

}  // namespace zanthe
