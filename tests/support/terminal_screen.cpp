/*
 * Turns captured terminal text and its SGR sequences into rows of cells that can be queried by
 * position. The constructor makes one pass over the capture: ApplySgr updates a running style,
 * DecodeUtf8 reads a character, and each character is stored with a copy of the style in force.
 * PaletteColour and RgbColour fold the sixteen listed colours back to ANSI numbers, so the queries
 * compare plain integers whichever colour form was used. Text and Find turn the cells back into
 * UTF-8.
 */
#include "support/terminal_screen.h"

#include <cstdlib>

namespace zanthe::testing {

namespace {

// The sixteen text colours as the game draws them on a 256-colour terminal (the VGA colours'
// nearest in the fixed part of the palette) and on a direct-colour one, in ANSI order.
constexpr int kVga256[16] = {16,  124, 34, 130, 19, 127, 37, 248,
                             240, 203, 83, 227, 63, 207, 87, 231};
// Must stay in the same order as kVga256, since the position in either table is the ANSI number
// returned.
constexpr int kVgaRgb[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                             0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                             0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

// A colour of the 256-colour palette or an RGB colour, as its ANSI number when it is one of the
// game's sixteen; else 256 and above (not a colour the game draws).
int PaletteColour(int index, bool& vga) {
  for (int c = 0; c < 16; ++c) {
    if (kVga256[c] == index) {
      vga = true;
      return c;
    }
  }
  vga = false;
  // Indexes below 16 already are ANSI numbers; index 100 becomes 356, which cannot be mistaken for
  // one of the sixteen or for -1.
  return index < 16 ? index : 256 + index;
}

int RgbColour(int rgb, bool& vga) {
  for (int c = 0; c < 16; ++c) {
    if (kVgaRgb[c] == rgb) {
      vga = true;
      return c;
    }
  }
  vga = false;
  // The added bit lies above any 24-bit colour, so the result also stays clear of the shifted
  // palette indexes.
  return 0x1000000 + rgb;
}

// Applies one SGR sequence's parameters to the current style.
void ApplySgr(const std::vector<int>& params, TermCell& style) {
  // An SGR sequence without parameters means the same as a single 0: everything back to the
  // defaults.
  if (params.empty()) {
    style = TermCell{};
    return;
  }
  for (size_t i = 0; i < params.size(); ++i) {
    int p = params[i];
    if (p == 0) {
      style = TermCell{};
    } else if (p == 1) {
      style.bold = true;
    } else if (p == 5) {
      style.blink = true;
    } else if (p == 7) {
      style.reverse = true;
    } else if (p == 22) {
      style.bold = false;
    } else if (p == 25) {
      style.blink = false;
    } else if (p == 27) {
      style.reverse = false;
    } else if (p >= 30 && p <= 37) {
      style.fg = p - 30;
    } else if (p == 39) {
      style.fg = -1;
    } else if (p >= 40 && p <= 47) {
      style.bg = p - 40;
    } else if (p == 49) {
      style.bg = -1;
    } else if (p >= 90 && p <= 97) {
      style.fg = p - 90 + 8;
    } else if (p >= 100 && p <= 107) {
      style.bg = p - 100 + 8;
    } else if ((p == 38 || p == 48) && i + 2 < params.size() && params[i + 1] == 5) {
      (p == 38 ? style.fg : style.bg) = PaletteColour(params[i + 2], style.vga);
      // Steps over the colour's own parameters: in 38;5;124 the foreground becomes 1, and the 5
      // must not be read again as blink.
      i += 2;
    } else if ((p == 38 || p == 48) && i + 4 < params.size() && params[i + 1] == 2) {
      // For 38;2;170;0;0 this gives 0xAA0000, which RgbColour turns into 1.
      const int rgb = (params[i + 2] << 16) | (params[i + 3] << 8) | params[i + 4];
      (p == 38 ? style.fg : style.bg) = RgbColour(rgb, style.vga);
      i += 4;
    }
  }
}

// Decodes one UTF-8 character starting at text[i]; advances i.
char32_t DecodeUtf8(const std::string& text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b = byte(i);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E2 98 BB
  // starts as 2, then becomes 0x98 and finally 0x263B.
  char32_t ch = extra == 0 ? b : static_cast<char32_t>(b & (0x3F >> extra));
  ++i;
  for (int k = 0; k < extra && i < text.size(); ++k, ++i)
    ch = (ch << 6) | static_cast<char32_t>(byte(i) & 0x3F);
  return ch;
}

}  // namespace

std::string Utf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

TermScreen::TermScreen(const std::string& capture) {
  TermCell style;  // the attributes carry over from line to line, as on the terminal
  // One row exists from the start, so rows_.back() is valid before the first newline.
  rows_.emplace_back();
  size_t i = 0;
  while (i < capture.size()) {
    char c = capture[i];
    if (c == '\n') {
      rows_.emplace_back();
      ++i;
    } else if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      // Looks for the final byte, '@' to '~', that ends the sequence. Sequences with a final byte
      // other than 'm' are dropped without making a cell.
      size_t end = i + 2;
      while (end < capture.size() && !(capture[end] >= '@' && capture[end] <= '~')) ++end;
      if (end < capture.size() && capture[end] == 'm') {
        std::vector<int> params;
        std::string body = capture.substr(i + 2, end - i - 2);
        size_t start = 0;
        // With <=, an empty parameter after a last semicolon still counts: "1;" gives 1 and 0, as
        // atoi of an empty string is 0.
        while (!body.empty() && start <= body.size()) {
          size_t semi = body.find(';', start);
          if (semi == std::string::npos) semi = body.size();
          params.push_back(std::atoi(body.substr(start, semi - start).c_str()));
          start = semi + 1;
        }
        ApplySgr(params, style);
      }
      // When the capture stops inside a sequence, end is its size, and this ends the outer loop.
      i = end + 1;
    } else if (c == '\x1b') {
      i += 2;  // a lone escape with one more character (such as a character-set change)
    } else {
      TermCell cell = style;
      cell.ch = DecodeUtf8(capture, i);
      rows_.back().push_back(cell);
    }
  }
}

// The reference points into this object, for blanks too, so it must not outlive the screen.
const TermCell& TermScreen::At(int row, int col) const {
  if (row < 1 || row > static_cast<int>(rows_.size())) return blank_;
  const auto& line = rows_[static_cast<size_t>(row - 1)];
  if (col < 1 || col > static_cast<int>(line.size())) return blank_;
  return line[static_cast<size_t>(col - 1)];
}

std::string TermScreen::Text(int row, int col, int length) const {
  std::string out;
  for (int k = 0; k < length; ++k) out += Utf8(At(row, col + k).ch);
  return out;
}

std::pair<int, int> TermScreen::Find(const std::string& text) const {
  for (size_t r = 0; r < rows_.size(); ++r) {
    std::string line;
    // Needed because find works in bytes: after one three-byte character, a match at byte 3 is in
    // the second cell, so column 2 is returned.
    std::vector<size_t> cellAt;  // the cell at each byte of `line`
    for (size_t c = 0; c < rows_[r].size(); ++c) {
      std::string glyph = Utf8(rows_[r][c].ch);
      for (size_t k = 0; k < glyph.size(); ++k) cellAt.push_back(c);
      line += glyph;
    }
    size_t at = line.find(text);
    if (at != std::string::npos) return {static_cast<int>(r + 1), static_cast<int>(cellAt[at] + 1)};
  }
  return {0, 0};
}

// Shifted palette and RGB values count as colour here, even those whose shade is grey.
bool TermScreen::Monochrome() const {
  auto grey = [](int colour) {
    return colour == -1 || colour == 0 || colour == 7 || colour == 8 || colour == 15;
  };
  for (const auto& line : rows_)
    for (const TermCell& cell : line)
      if (!grey(cell.fg) || !grey(cell.bg)) return false;
  return true;
}

bool TermScreen::DefaultColoursOnly() const {
  for (const auto& line : rows_)
    for (const TermCell& cell : line)
      if (cell.fg != -1 || cell.bg != -1) return false;
  return true;
}

}  // namespace zanthe::testing
