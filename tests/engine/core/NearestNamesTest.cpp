#include "engine/core/NearestNames.h"

#include <gtest/gtest.h>

namespace sky::test {
namespace {

TEST(NearestNamesTest, ASlipFindsItsNameAndAnUnrelatedWordFindsNothing) {
  const std::vector<std::string> types{"BoxCollider", "SphereCollider", "CapsuleCollider", "Canvas", "Camera", "Text"};
  const struct {
    const char* word;
    std::vector<std::string> nearest;
  } cases[] = {
      {"BoxColider", {"BoxCollider"}},               // a letter dropped
      {"BoxCollidre", {"BoxCollider"}},              // two letters swapped
      {"boxcollider", {"BoxCollider"}},              // case alone
      {"SphereColliders", {"SphereCollider"}},       // a letter added
      {"Camvas", {"Canvas"}},                        // not Camera: three edits away
      {"Txt", {"Text"}},                             // short words allow one edit
      {"Tx", {}},                                    // ... and no more
      {"Jetpack", {}},
      {"", {}},
      {"Collider", {}},                              // a part of a name is not a slip
  };
  for (const auto& c : cases) EXPECT_EQ(nearestNames(c.word, types), c.nearest) << c.word;
}

TEST(NearestNamesTest, DidYouMeanNamesUpToThreeInTheirOrderOrSaysNothing) {
  const std::vector<std::string> scenes{"Level1", "Level2", "Level3", "Level4", "Main_Menu"};
  EXPECT_EQ(didYouMean("Level", scenes), " (did you mean \"Level1\", \"Level2\" or \"Level3\"?)");
  EXPECT_EQ(didYouMean("main_menu", scenes), " (did you mean \"Main_Menu\"?)");
  EXPECT_EQ(didYouMean("Gameplay", scenes), "");
}

}  // namespace
}  // namespace sky::test
