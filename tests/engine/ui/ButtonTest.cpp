/*
 * Checks which handlers a button runs and when it accepts input, and that a slider keeps its value
 * within its range. The button tests load a small scene whose handlers write a line to the
 * runtime's log when called, so comparing the whole log shows which ran, in what order and with
 * what argument. That works only if the log is cleared after loading and between steps.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Slider.h"
#include "tests/engine/scene/ContentFiles.h"

namespace sky::test {
namespace {

// Two handler targets and a button bound to them, read from a scene file as the game reads it.
class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() {
    rt.log().setEcho(false);
    files.write("scenes/Test.json", R"({"objects": [
      {"name": "T", "components": [{"type": "FieldSample"}]},
      {"name": "U", "components": [{"type": "FieldSample"}]},
      {"name": "UI", "children": [
        {"name": "B", "components": [{"type": "Button", "fields": {
          "onClick": [
            {"target": "/T", "component": "FieldSample", "handler": "take", "arg": 3},
            {"target": "/T", "component": "FieldSample", "handler": "say", "arg": "hi"},
            {"target": "/U", "component": "FieldSample", "handler": "ping"}],
          "onPress": [{"target": "/T", "component": "FieldSample", "handler": "toggle", "arg": true}],
          "onRelease": [{"target": "/U", "component": "FieldSample", "handler": "scale", "arg": 0.5}]}}]}
      ]}
    ]})");
    rt.scenes().setSource(SceneLoader::create(files.dir())->source());
    // Throwing here fails the test with the last line logged, before the button is looked up in a
    // scene that did not load.
    if (!rt.loadNow("Test")) throw std::runtime_error(rt.log().lines().back());
    rt.log().clear();
    button = rt.scene().findPath("/UI/B")->getComponent<Button>();
  }

  // Declared before the runtime, so the folder with the scene file is destroyed after the runtime
  // that loads from it.
  ContentFiles files;
  Runtime rt;
  Button* button = nullptr;
};

TEST_F(ButtonTest, ClickPressAndReleaseRunTheirOwnBindingsInOrderWithTheirArguments) {
  button->press();
  EXPECT_EQ(rt.log().lines(), (std::vector<std::string>{"/T toggle true"}));
  rt.log().clear();
  button->release();
  EXPECT_EQ(rt.log().lines(), (std::vector<std::string>{"/U scale 0.5"}));
  rt.log().clear();
  button->click();
  EXPECT_EQ(rt.log().lines(), (std::vector<std::string>{"/T take 3", "hi", "/U ping"}));
}

// Two of the three click bindings aim at the destroyed object. Each gives its own error with the
// handler's name, and the third still reaches /U.
TEST_F(ButtonTest, ABindingWhoseTargetIsGoneIsReportedAndTheOthersStillRun) {
  rt.scene().destroy(*rt.scene().findPath("/T"));
  rt.frame();
  button->click();
  EXPECT_EQ(rt.log().lines(),
            (std::vector<std::string>{"error: Button on /UI/B, onClick: FieldSample on /T is gone (take not called)",
                                      "error: Button on /UI/B, onClick: FieldSample on /T is gone (say not called)",
                                      "/U ping"}));
}

// One change made to a fresh button, and whether it should accept input afterwards.
struct InputCase {
  const char* name;
  std::function<void(Button&)> change;
  bool takesInput;
};

TEST_F(ButtonTest, TakesInputOnlyWhenActiveEnabledAndInteractable) {
  const InputCase cases[] = {
      {"as loaded", [](Button&) {}, true},
      {"object inactive", [](Button& b) { b.object().setActive(false); }, false},
      {"parent inactive", [](Button& b) { b.object().parent()->setActive(false); }, false},
      {"component disabled", [](Button& b) { b.setEnabled(false); }, false},
      {"not interactable", [](Button& b) { b.interactable = false; }, false},
  };
  for (const auto& c : cases) {
    c.change(*button);
    EXPECT_EQ(button->acceptsInput(), c.takesInput) << c.name;
    // Puts back all four switches that the cases touch, so each case differs from the loaded state
    // in one thing only. A case that changes something else needs its own line here.
    button->object().setActive(true);
    button->object().parent()->setActive(true);
    button->setEnabled(true);
    button->interactable = true;
  }
}

// With the range 10 to 20, 25 is clamped to 20 and 12.5 is (12.5 - 10) / 10 = 0.25 of the way.
TEST(SliderTest, ItsValueStaysWithinItsRange) {
  Runtime rt;
  auto& slider = rt.scene().createObject("Loading").addComponent<Slider>();
  slider.minValue = 10;
  slider.maxValue = 20;
  slider.setValue(25);
  EXPECT_FLOAT_EQ(slider.value, 20);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);
  slider.setValue(12.5f);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
  slider.setValue(-3);
  EXPECT_FLOAT_EQ(slider.value, 10);
  // The value is still 10 here, outside the new range. A width of zero has to give 0 and not a
  // division by zero.
  slider.minValue = slider.maxValue = 5;
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0) << "an empty range is never full";
}

}  // namespace
}  // namespace sky::test
