// The game's icon, drawn with the text screen's glyphs: for the window, the desktop entry and any
// host that shows an icon.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vga_font.h"

namespace zanthe {

// Renders the game's icon, a corner of a board with both sides' pieces, from `font`: `size` x
// `size` pixels, where `size` is 16, 48 or a multiple of 32.
void RenderIcon(const VgaFont& font, int size, std::vector<uint32_t>& pixels);

}  // namespace zanthe
