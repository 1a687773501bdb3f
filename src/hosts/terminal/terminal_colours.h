// How the screen's attribute bytes are shown on a terminal: the sixteen text colours as VGA
// shows them, their nearest terminal colours, and the style of each attribute in colour or as a
// monochrome adapter shows it.
#pragma once

#include <cstdint>

namespace zanthe {

inline constexpr int kTextColours = 16;
inline constexpr int kCursesWhite = 7;  // COLOR_WHITE

// The sixteen text colours as VGA shows them (0xRRGGBB), by curses colour number 0..15.
uint32_t VgaColour(int cursesColour);
// The colour of the 256-colour palette's fixed part (16..255) nearest to an 0xRRGGBB colour.
int Nearest256(uint32_t rgb);

// The curses colour number (0..7) of a text-mode colour number (0..7).
int CursesColourOf(int dosColour);

// The terminal colour numbers of the sixteen text colours, by curses colour number, on a
// terminal with `colours` colours (`direct`: it takes 0xRRGGBB values). True when the terminal
// shows sixteen foreground colours of its own this way.
bool ChooseTerminalColours(bool direct, int colours, int colourOf[kTextColours]);

// How one attribute byte is drawn, before it is turned into curses attributes.
struct CellStyle {
  int foreground = kCursesWhite;  // curses colour number (0..15); bright ones only with `bright16`
  int background = 0;             // curses colour number (0..7)
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool invisible = false;  // draw a blank: the text cannot be seen
};
// `colour`: draw in colour (else as a monochrome adapter would); `bright16`: the terminal has
// sixteen foreground colours (else bright ones are shown bold).
CellStyle StyleOf(uint8_t attribute, bool colour, bool bright16);

}  // namespace zanthe
