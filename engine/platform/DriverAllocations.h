#pragma once
// The GL driver (Mesa, with its shader compiler) keeps some of what it allocates while it loads
// and compiles until the process ends, and unloads itself before the sanitizer's leak check
// runs. In sanitizer builds, a DriverAllocations in scope keeps those allocations out of the
// leak report; elsewhere it does nothing.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKY_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SKY_LEAK_CHECKED 1
#endif

#ifdef SKY_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace sky {

struct DriverAllocations {
#ifdef SKY_LEAK_CHECKED
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
#else
  DriverAllocations() {}   // user-provided, so a scoped one is not an unused variable
  ~DriverAllocations() {}
#endif
  DriverAllocations(const DriverAllocations&) = delete;
  DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace sky
