/*
 * Checks the animator's parameter store without any animation or frame: bools keep their value
 * until set again, while a trigger is cleared by the first consume or by a reset.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"

namespace sky {
namespace {

TEST(AnimatorTest, BoolsHoldAndTriggersLastUntilConsumed) {
  Runtime rt;
  auto& anim = rt.scene().createObject("Hero").addComponent<Animator>();
  EXPECT_FALSE(anim.getBool("fly")) << "an unset parameter reads false";
  anim.setBool("fly", true);
  anim.setBool("kick", false);
  EXPECT_TRUE(anim.getBool("fly"));
  EXPECT_FALSE(anim.getBool("Fly")) << "names are exact";

  anim.setTrigger("hit");
  EXPECT_TRUE(anim.isTriggerSet("hit"));
  EXPECT_TRUE(anim.consumeTrigger("hit"));
  EXPECT_FALSE(anim.consumeTrigger("hit"));
  // Set again so that resetTrigger has something to clear; the consume above already used up the
  // first one.
  anim.setTrigger("hit");
  anim.resetTrigger("hit");
  EXPECT_FALSE(anim.isTriggerSet("hit"));
}

}  // namespace
}  // namespace sky
