#include "engine/core/ComponentMemory.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SKY_COMPONENT_SLABS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKY_COMPONENT_SLABS 0
#endif
#endif
#ifndef SKY_COMPONENT_SLABS
#define SKY_COMPONENT_SLABS 1
#endif

namespace sky {

#if SKY_COMPONENT_SLABS

namespace {

constexpr std::size_t kGrain = 16;         // block sizes are multiples of this
constexpr std::size_t kLargest = 1024;     // bigger components get an allocation of their own
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::size_t kLine = 64;

struct FreeBlock {
  FreeBlock* next;
};

// Plain arrays: nothing here is destroyed at exit, so a component freed late still finds them.
FreeBlock* gFree[kLargest / kGrain + 1];
char* gSlabNext[kLargest / kGrain + 1];
char* gSlabEnd[kLargest / kGrain + 1];

std::size_t sizeClass(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* ComponentMemory::allocate(std::size_t size) {
  const std::size_t k = sizeClass(size);
  if (size == 0 || size > kLargest) return ::operator new(size);
  if (FreeBlock* b = gFree[k]) {
    gFree[k] = b->next;
    return b;
  }
  const std::size_t block = k * kGrain;
  if (gSlabNext[k] == nullptr || gSlabNext[k] + block > gSlabEnd[k]) {
    // Slabs are kept for the run; the program's end returns them. Cache-line aligned, so a
    // 64-byte component is one line.
    auto* slab = static_cast<char*>(std::aligned_alloc(kLine, kSlabBytes));
    if (!slab) throw std::bad_alloc();
    gSlabNext[k] = slab;
    gSlabEnd[k] = slab + kSlabBytes;
  }
  void* p = gSlabNext[k];
  gSlabNext[k] += block;
  return p;
}

void ComponentMemory::release(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == 0 || size > kLargest) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  const std::size_t k = sizeClass(size);
  b->next = gFree[k];
  gFree[k] = b;
}

#else

void* ComponentMemory::allocate(std::size_t size) { return ::operator new(size); }
void ComponentMemory::release(void* block, std::size_t) noexcept { ::operator delete(block); }

#endif

}  // namespace sky
