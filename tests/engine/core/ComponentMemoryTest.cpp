// The slabs that hold every component and timed sequence, in every build: blocks by size
// class, reuse, the large and over-aligned paths, and (in the sanitizer build) a stale pointer
// caught instead of reading whatever component took its block.
#include "engine/core/ComponentMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/Probe.h"

#if defined(__SANITIZE_ADDRESS__)
#define SKY_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKY_TEST_ASAN 1
#endif
#endif
#ifdef SKY_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace sky::test {
namespace {

bool poisoned(const void* p) {
#ifdef SKY_TEST_ASAN
  return __asan_address_is_poisoned(p) != 0;
#else
  (void)p;
  return false;
#endif
}

// Enough releases of blocks of a class the cases below do not use that the quarantine lets go
// of every earlier one.
void flushQuarantine() {
  for (std::size_t i = 0; i < ComponentMemory::kQuarantine; ++i) ComponentMemory::release(ComponentMemory::allocate(512), 512);
}

bool aligned(const void* p, std::size_t to) { return reinterpret_cast<std::uintptr_t>(p) % to == 0; }

TEST(ComponentMemoryTest, AFreedBlockIsReusedOnlyForItsSizeClassAndOnlyAfterTheQuarantine) {
  const struct {
    std::size_t freed;
    std::size_t asked;  // of the same class: gets the block back
  } cases[] = {{1, 16}, {17, 32}, {40, 33}, {1009, 1024}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.freed) + " then " + std::to_string(c.asked));
    void* p = ComponentMemory::allocate(c.freed);
    EXPECT_TRUE(aligned(p, ComponentMemory::kGrain));
    std::memset(p, 0xab, c.freed);
    ComponentMemory::release(p, c.freed);
    void* soon = nullptr;  // held to the end, so it does not come back instead
    if (ComponentMemory::checked()) {
      EXPECT_TRUE(poisoned(p)) << "a freed block reads as poison";
      soon = ComponentMemory::allocate(c.asked);
      EXPECT_NE(soon, p) << "reused while in quarantine";
    }
    flushQuarantine();
    void* again = ComponentMemory::allocate(c.asked);
    EXPECT_EQ(again, p);
    EXPECT_FALSE(poisoned(again));
    ComponentMemory::release(again, c.asked);
    ComponentMemory::release(soon, c.asked);
  }
}

TEST(ComponentMemoryTest, BlocksOfOneClassSitSideBySideAndOtherClassesElsewhere) {
  flushQuarantine();
  // Fresh blocks, more than any free list holds from the tests before.
  void* blocks[200];
  for (auto& b : blocks) b = ComponentMemory::allocate(48);
  int sideBySide = 0;
  for (int i = 1; i < 200; ++i) sideBySide += static_cast<char*>(blocks[i]) - static_cast<char*>(blocks[i - 1]) == 48;
  EXPECT_GE(sideBySide, 150) << "consecutive components of one size should mostly be neighbours";
  void* other = ComponentMemory::allocate(64);
  for (void* b : blocks) EXPECT_FALSE(other >= b && other < static_cast<char*>(b) + 48);
  ComponentMemory::release(other, 64);
  for (void* b : blocks) ComponentMemory::release(b, 48);
}

TEST(ComponentMemoryTest, LargeBlocksAreAllocationsOfTheirOwn) {
  const std::size_t size = ComponentMemory::kLargest + 1;
  auto* p = static_cast<char*>(ComponentMemory::allocate(size));
  EXPECT_TRUE(aligned(p, alignof(std::max_align_t)));
  std::memset(p, 0xcd, size);  // all of it is ours (the sanitizer checks the bounds)
  if (ComponentMemory::checked()) {
    EXPECT_TRUE(poisoned(p + size)) << "its end is the allocation's end";
  }
  ComponentMemory::release(p, size);
}

class WideProbe : public Component {
  SKY_COMPONENT(WideProbe)
 public:
  alignas(64) float lane[16] = {};
};

SKY_DESCRIBE(WideProbe, d) { (void)d; }

TEST(ComponentMemoryTest, AnOverAlignedComponentGetsItsAlignmentAndGoesLikeAnyOther) {
  Runtime rt;
  auto& object = rt.scene().createObject("Wide");
  auto& wide = object.addComponent<WideProbe>();
  EXPECT_TRUE(aligned(&wide, 64));
  EXPECT_TRUE(aligned(wide.lane, 64));
  const Ref<Component> ref = wide.ref();
  rt.scene().destroy(object);
  rt.frame();
  EXPECT_FALSE(ref);
}

// A component's memory after it went: caught, not read as some other component.
TEST(ComponentMemoryTest, AStaleComponentPointerIsCaught) {
  if (!ComponentMemory::checked()) GTEST_SKIP() << "only the sanitizer build poisons freed blocks";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Runtime rt;
  auto& object = rt.scene().createObject("Gone");
  Probe* stale = &object.addComponent<Probe>();
  rt.scene().destroy(object);
  rt.frame();
  // A newcomer of the same size in the meantime does not take the block.
  rt.scene().createObject("Newcomer").addComponent<Probe>();
  EXPECT_DEATH({ [[maybe_unused]] volatile int hits = stale->hits; }, "use-after-poison");
}

}  // namespace
}  // namespace sky::test
