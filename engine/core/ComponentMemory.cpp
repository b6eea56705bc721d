#include "engine/core/ComponentMemory.h"

#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SKY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKY_ASAN 1
#endif
#endif

#ifdef SKY_ASAN
#include <sanitizer/asan_interface.h>
#define SKY_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SKY_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SKY_POISON(p, n) ((void)(p), (void)(n))
#define SKY_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace sky {

namespace {

constexpr std::size_t kClasses = ComponentMemory::kLargest / ComponentMemory::kGrain + 1;
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::size_t kLine = 64;

struct FreeBlock {
  FreeBlock* next;
};

// Plain arrays: nothing here is destroyed at exit, so a component freed late still finds them.
FreeBlock* gFree[kClasses];
char* gSlabNext[kClasses];
char* gSlabEnd[kClasses];

// Blocks freed lately, oldest first, still poisoned, before they join their free list.
struct Quarantined {
  FreeBlock* block;
  std::size_t sizeClass;
};
constexpr std::size_t kRing = ComponentMemory::kQuarantine > 0 ? ComponentMemory::kQuarantine : 1;
// Unused where there is no quarantine (kQuarantine 0: builds without the address sanitizer).
[[maybe_unused]] Quarantined gQuarantine[kRing];
[[maybe_unused]] std::size_t gQuarantineNext = 0;
[[maybe_unused]] std::size_t gQuarantined = 0;

std::size_t sizeClass(std::size_t size) { return (size + ComponentMemory::kGrain - 1) / ComponentMemory::kGrain; }

// A free block's link sits in the block itself, which stays poisoned but for the moment it is
// read or written.
void pushFree(FreeBlock* b, std::size_t k) {
  SKY_UNPOISON(b, sizeof(FreeBlock));
  b->next = gFree[k];
  SKY_POISON(b, sizeof(FreeBlock));
  gFree[k] = b;
}

FreeBlock* popFree(std::size_t k) {
  FreeBlock* b = gFree[k];
  if (!b) return nullptr;
  SKY_UNPOISON(b, sizeof(FreeBlock));
  gFree[k] = b->next;
  return b;
}

void* newSlabBlock(std::size_t k) {
  const std::size_t block = k * ComponentMemory::kGrain;
  if (gSlabNext[k] == nullptr || gSlabNext[k] + block > gSlabEnd[k]) {
    // Slabs are kept for the run; the program's end returns them. Cache-line aligned, so a
    // 64-byte component is one line. Listed, so a leak check finds them all still reachable.
    static auto* slabs = new std::vector<char*>;
    auto* slab = static_cast<char*>(std::aligned_alloc(kLine, kSlabBytes));
    if (!slab) throw std::bad_alloc();
    slabs->push_back(slab);
    // Poisoned until handed out, so a component that writes past its end is caught.
    SKY_POISON(slab, kSlabBytes);
    gSlabNext[k] = slab;
    gSlabEnd[k] = slab + kSlabBytes;
  }
  void* p = gSlabNext[k];
  gSlabNext[k] += block;
  return p;
}

}  // namespace

void* ComponentMemory::allocate(std::size_t size) {
  if (size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t k = sizeClass(size);
  void* p = popFree(k);
  if (!p) p = newSlabBlock(k);
  SKY_UNPOISON(p, size);
  return p;
}

void ComponentMemory::release(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == 0 || size > kLargest) {
    ::operator delete(block);
    return;
  }
  const std::size_t k = sizeClass(size);
  auto* b = static_cast<FreeBlock*>(block);
  SKY_POISON(b, k * kGrain);
  if constexpr (kQuarantine == 0) {
    pushFree(b, k);
  } else {
    // A stale pointer keeps reading poison for the next kQuarantine frees, not a newcomer.
    if (gQuarantined == kQuarantine) {
      const Quarantined oldest = gQuarantine[gQuarantineNext];
      pushFree(oldest.block, oldest.sizeClass);
    } else {
      ++gQuarantined;
    }
    gQuarantine[gQuarantineNext] = {b, k};
    gQuarantineNext = (gQuarantineNext + 1) % kRing;
  }
}

bool ComponentMemory::checked() {
#ifdef SKY_ASAN
  return true;
#else
  return false;
#endif
}

}  // namespace sky
