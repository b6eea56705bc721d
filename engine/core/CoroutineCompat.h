#pragma once
// The one place that includes coroutine support: older standard libraries (the WebAssembly
// toolchain's) only have the experimental header.
#if __has_include(<coroutine>)
#include <coroutine>
namespace sky::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace sky::co
#else
#include <experimental/coroutine>
namespace sky::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sky::co
#endif
