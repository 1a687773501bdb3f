// The colours every screen of the game writes with: the normal text colour, bright white, and
// each side's colour in its three forms.
#pragma once

namespace zanthe {

// White on the background: the colour every screen returns to after a coloured piece of text.
void Normal();
// Bright white on the background.
void Bright();

enum class SideColourMode { kPlain, kBright, kBrightBlinking };
// The side's colour on the background; a mode outside the three changes nothing.
void SetSideColour(int side, SideColourMode mode);

}  // namespace zanthe
