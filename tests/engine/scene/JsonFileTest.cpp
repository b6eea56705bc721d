#include "engine/scene/JsonFile.h"

#include <gtest/gtest.h>

#include <string>

namespace sky::test {
namespace {

// An object of `keys` entries "k0".."k<keys-1>" valued by their index, then "k0" again.
std::string objectWithRepeatedFirstKey(int keys) {
  std::string text = "{";
  for (int i = 0; i < keys; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  return text + "\"k0\": \"again\"}";
}

TEST(JsonFileTest, AnObjectKeepsTheFilesOrderAndARepeatedKeysLastValueInSmallAndLargeObjects) {
  // Small objects are searched entry by entry, large ones through an index: both must agree.
  for (const int keys : {1, 3, 15, 16, 17, 200}) {
    SCOPED_TRACE(keys);
    std::vector<ContentFault> faults;
    const auto doc = JsonFile::parse(objectWithRepeatedFirstKey(keys), "scene.json", faults);
    ASSERT_TRUE(doc) << faults.front().text();
    ASSERT_EQ(doc->size(), static_cast<std::size_t>(keys));
    int i = 0;
    for (auto it = doc->begin(); it != doc->end(); ++it, ++i) {
      EXPECT_EQ(it.key(), "k" + std::to_string(i));
      EXPECT_EQ(it.value(), i == 0 ? ContentJson("again") : ContentJson(i));
    }
  }
}

}  // namespace
}  // namespace sky::test
