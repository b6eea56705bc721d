// Replaces the global allocation functions of a benchmark program, so every heap allocation is
// counted (see BenchReport.h). Kept apart so no caller inlines them.
#include <atomic>
#include <cstdlib>
#include <new>

namespace sky::bench {
std::atomic<long long> gAllocations{0};
}  // namespace sky::bench

// Every allocation of the program goes through here, so the counter sees them all.
void* operator new(std::size_t size) {
  sky::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

