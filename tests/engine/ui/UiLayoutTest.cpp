#include "engine/ui/UiLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"

namespace sky::test {
namespace {

class UiLayoutTest : public ::testing::Test {
 protected:
  UiLayoutTest() {
    rt.log().setEcho(false);
    rt.scenes().addBuilder("Ui", [](Scene& s) {
      for (const char* name : {"Back", "Front", "Middle"}) s.createObject(name).addComponent<Canvas>();
      s.findPath("/Front")->getComponent<Canvas>()->sortOrder = 2;
      SceneObject& inner = s.createObject("Inner", s.findPath("/Middle"));
      inner.addComponent<Canvas>().sortOrder = 5;
      s.createObject("Label", &inner);
    });
    rt.loadNow("Ui");
  }
  // The objects laid out, by name, in drawing order.
  std::vector<std::string> laidOut() {
    std::vector<UiElement> elements;
    layoutUi(rt.scene(), {800, 600}, elements);
    std::vector<std::string> names;
    for (const UiElement& e : elements) names.push_back(e.object->name());
    return names;
  }
  Canvas& canvas(const char* path) { return *rt.scene().findPath(path)->getComponent<Canvas>(); }
  Runtime rt;
};

TEST_F(UiLayoutTest, CanvasesBySortOrderThenSceneOrderAnInnerOneBeingPartOfItsOuter) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(laidOut(), (Names{"Back", "Middle", "Inner", "Label", "Front"}));
  // Enabled again in another order: scene order still breaks the tie.
  canvas("/Back").setEnabled(false);
  canvas("/Back").setEnabled(true);
  EXPECT_EQ(laidOut(), (Names{"Back", "Middle", "Inner", "Label", "Front"}));
  // The outer one off, the inner canvas lays out its own tree, at its own sort order.
  canvas("/Middle").setEnabled(false);
  EXPECT_EQ(laidOut(), (Names{"Back", "Front", "Inner", "Label"}));
  rt.scene().findPath("/Middle")->setActive(false);
  EXPECT_EQ(laidOut(), (Names{"Back", "Front"}));
}

}  // namespace
}  // namespace sky::test
