/*
 * Checks that a component registry takes one class to a name: a clash throws std::logic_error with
 * the name in its message, while adding the same ComponentType again is accepted.
 */
#include "engine/core/ComponentType.h"
#include "engine/core/Component.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace sky::test {
namespace {

TEST(ComponentRegistryTest, TwoClassesUnderOneNameAreRefusedWithTheNameInTheMessage) {
  ComponentRegistry registry;
  const ComponentType first("Spinner", [] { return std::unique_ptr<Component>(); });
  const ComponentType second("Spinner", [] { return std::unique_ptr<Component>(); });
  registry.add(first);
  registry.add(first);  // the same class again is no clash
  try {
    registry.add(second);
    FAIL() << "a second class called Spinner was accepted";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("two component classes are registered as \"Spinner\""), std::string::npos)
        << e.what();
  }
  // The refused class has not displaced the first, and find returns the very object that was
  // added.
  EXPECT_EQ(registry.find("Spinner"), &first);
}

}  // namespace
}  // namespace sky::test
