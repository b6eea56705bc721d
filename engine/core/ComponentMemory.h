#pragma once
// Where components live: in slabs, by size, so the components a walk visits one after another
// (made one after another, as a scene or a template makes them) sit side by side in memory
// instead of scattered among their objects' allocations. Freed blocks are reused for the next
// component of that size; slabs stay for the run. Main thread only, like the runtime. Timed
// sequences' coroutine frames come from here too, being started and ended all the time.
//
// The sanitizer build gives every component its own allocation, so a use after free is caught.
#include <cstddef>

namespace sky {

class ComponentMemory {
 public:
  static void* allocate(std::size_t size);
  static void release(void* block, std::size_t size) noexcept;
};

}  // namespace sky
