// The VGA font of the web page, baked into the build from the system's font files by
// zanthe-font-bake (font_bake_main.cpp).
#pragma once

#include "platform/vga_font.h"

namespace zanthe {

const VgaFont& BakedFont();

}  // namespace zanthe
