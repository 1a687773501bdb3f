// Memory the search reads at random places: asked of the system in large pages where it has
// them, so that the processor's address translation covers a whole table.
#pragma once

#include <cstddef>

namespace zanthe {

// The large page size, and the alignment a table needs to be held in large pages.
inline constexpr size_t kLargePageBytes = size_t{2} << 20;

// Asks for the pages from `start` (aligned to kLargePageBytes), `bytes` long, to be large pages
// when first used; nothing where the system has no such request.
void PreferLargePages(void* start, size_t bytes);

// Memory aligned to kLargePageBytes, its size rounded up to whole large pages, with large pages
// preferred; not cleared. nullptr when there is not enough memory. Freed with std::free.
void* AllocateInLargePages(size_t bytes);

}  // namespace zanthe
