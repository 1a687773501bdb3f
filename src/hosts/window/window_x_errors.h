// X errors while the window is open. Xlib's own handlers end the process, the game and its
// files unstored: an X error (a request the display refused) is written to the log and the game
// goes on, the request having done nothing; a lost connection to the display (the server ended,
// the session closed) is written to the log and the game goes on too, so that the window host
// can leave in order as when its window is closed.
#pragma once

struct SDL_Window;

namespace zanthe {

// Puts the handlers in place for the whole process, the one of lost connections for the
// display of `window`. Called once SDL's X11 video driver has opened the window (the driver sets
// a handler of its own that ends in Xlib's). Does nothing in a build without the X library.
void CatchXErrors(SDL_Window* window);
// The X errors caught since the program started.
int XErrorsCaught();
// True once the connection to the display was lost: from then on every call on the display
// fails, and some would wait for ever, so the window host makes none.
bool XDisplayLost();

}  // namespace zanthe
