// The font files the window draws its glyphs from, as the system ships them: PSF console fonts
// (gzip-compressed or plain) and hexadecimal fonts, read at start-up.
#pragma once

#include <string>
#include <vector>

#include "platform/vga_font.h"

namespace zanthe {

// The font files looked for when ZANTHE_FONTS is not set, in order of preference.
std::vector<std::string> DefaultFontPaths();
// The font files to use: the colon-separated list in ZANTHE_FONTS, else the defaults.
std::vector<std::string> FontPaths();

// Loads every character it can from `paths`; files that are missing or not fonts of a known
// form are skipped. A file that is there but is no regular file (a FIFO, a device, a
// directory), is larger than any font or cannot be read is skipped at once, with one line in the
// log. False, with one line naming the files in `error`, when not one file could be read.
// Characters that no file has stay blank (source -1).
bool LoadVgaFont(const std::vector<std::string>& paths, VgaFont& font, std::string& error);

}  // namespace zanthe
