// The host that shows the game in a web page (WebAssembly built with emscripten): the 80 x 25
// text screen drawn as the window host draws it, with the same glyphs baked into the build,
// handed to the page's canvas, and its text mirrored for screen readers; keys and pointer from
// the page; tones through WebAudio; the state files copied into the browser's storage as the
// game stores them. The game's loops run on the page's main thread: every wait, and the key
// poll at least every few milliseconds, gives the browser a turn. The page going away (closed,
// reloaded, left) is a hang-up: the game stores itself before it goes.
#pragma once

#include "platform/host.h"

namespace zanthe {

// Fills `out` with the web host's operations.
void StartWebHost(Host& out);
// The page's command-line letters (its query string), at most `capacity` - 1 bytes and a NUL.
void WebCommandLine(char* out, int capacity);

}  // namespace zanthe
