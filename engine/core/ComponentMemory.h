#pragma once
// Where components live: in slabs, by size, so the components a walk visits one after another
// (made one after another, as a scene or a template makes them) sit side by side in memory
// instead of scattered among their objects' allocations. Freed blocks are reused for the next
// component of that size; slabs stay for the run. Main thread only, like the runtime. Timed
// sequences' coroutine frames come from here too, being started and ended all the time.
//
// The sanitizer build runs the same slabs, with every block poisoned from its release to its
// reuse and kept out of reuse for the next kQuarantine releases, so a stale pointer is caught
// instead of reading another live component of the same size.
#include <cstddef>

namespace sky {

class ComponentMemory {
 public:
  static constexpr std::size_t kGrain = 16;     // block sizes are multiples of this
  static constexpr std::size_t kLargest = 1024; // bigger ones get an allocation of their own
#if defined(__SANITIZE_ADDRESS__)
  static constexpr std::size_t kQuarantine = 64;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  static constexpr std::size_t kQuarantine = 64;
#else
  static constexpr std::size_t kQuarantine = 0;
#endif
#else
  static constexpr std::size_t kQuarantine = 0;
#endif

  static void* allocate(std::size_t size);
  static void release(void* block, std::size_t size) noexcept;
  // Whether freed blocks are poisoned (the sanitizer build).
  static bool checked();
};

}  // namespace sky
