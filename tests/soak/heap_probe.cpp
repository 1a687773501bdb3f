/*
 * Reports the live heap size and counts allocations through process-wide hooks that add to one of
 * two bins picked by a shared atomic. The first call of Available, made directly or by CountInto,
 * installs the hooks. Reset clears both bins and also stops the counting, so CountInto has to
 * follow it.
 */
#include "soak/heap_probe.h"

#include <malloc.h>

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define ZANTHE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANTHE_ASAN 1
#endif
#endif

#ifdef ZANTHE_ASAN
// The sanitizer runtime's allocator interface (declared here: not every compiler ships its
// header).
extern "C" {
size_t __sanitizer_get_current_allocated_bytes();
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                              void (*onFree)(const volatile void*));
}
#endif

namespace zanthe::testing {

namespace {

std::atomic<int> bin{-1};
std::atomic<uint64_t> allocations[2];

#ifdef ZANTHE_ASAN
void OnMalloc(const volatile void*, size_t) {
  // The bin is read once into a local, so a switch to -1 on another thread between the test and
  // the use cannot become an index.
  int b = bin.load(std::memory_order_relaxed);
  if (b >= 0) allocations[b].fetch_add(1, std::memory_order_relaxed);
}
void OnFree(const volatile void*) {}

bool InstallHooks() {
  return __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
}
#endif

}  // namespace

size_t LiveHeapBytes() {
#ifdef ZANTHE_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

bool AllocationCounter::Available() {
#ifdef ZANTHE_ASAN
  // The static runs the installation once; a failed attempt is remembered as unavailable.
  static const bool installed = InstallHooks();
  return installed;
#else
  return false;
#endif
}

void AllocationCounter::Reset() {
  bin = -1;
  allocations[0] = 0;
  allocations[1] = 0;
}

void AllocationCounter::CountInto(int into) {
  bin = Available() ? into : -1;
}

uint64_t AllocationCounter::Count(int from) const {
  return allocations[from].load();
}

}  // namespace zanthe::testing
