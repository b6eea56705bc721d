/*
 * Keeps one list of reset callbacks and runs them in the order they were registered.
 */
#include "engine/core/ClassWide.h"

#include <vector>

namespace sky {

namespace {
// Built on first call, so static constructors elsewhere can register in any order.
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

void registerClassWide(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void resetClassWideState() {
  for (auto& reset : resets()) reset();
}

}  // namespace sky
