// emscripten's C library has getentropy (the browser's or node's random source) but no getrandom,
// which the temporary names of the state files are made from.
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned /*flags*/) {
  constexpr size_t kMostAtOnce = 256;  // all getentropy gives in one call
  if (length > kMostAtOnce) length = kMostAtOnce;
  return getentropy(buffer, length) == 0 ? static_cast<ssize_t>(length) : -1;
}
