// What the heap holds and how often it is asked for memory, for the long unattended runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zanthe::testing {

// Bytes currently allocated by the process (the sanitizer allocator's figure under the address
// sanitizer, glibc's otherwise).
size_t LiveHeapBytes();

// Counts allocations (malloc and operator new alike) while switched on, in one of two bins. Only
// available under the address sanitizer, whose allocator offers hooks; elsewhere Available()
// is false and nothing is counted.
class AllocationCounter {
 public:
  static bool Available();
  void Reset();
  void CountInto(int bin);  // 0 or 1; -1 stops counting
  uint64_t Count(int bin) const;
};

}  // namespace zanthe::testing
