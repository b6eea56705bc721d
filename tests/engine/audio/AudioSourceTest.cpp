#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"

namespace sky {
namespace {

TEST(AudioSourceTest, TheNullDeviceRecordsWhatPlayedWithTheMasterVolume) {
  Runtime rt;
  auto& src = rt.scene().createObject("Hud").addComponent<AudioSource>();
  src.clip = "click";
  src.volume = 0.5f;
  src.play();
  rt.audio().setMasterVolume(0.0f);
  src.playOneShot(0.5f);
  rt.audio().setMasterVolume(7.0f);

  ASSERT_EQ(rt.audio().played().size(), 2u);
  const auto& first = rt.audio().played()[0];
  EXPECT_EQ(first.source, "/Hud");
  EXPECT_EQ(first.clip, "click");
  EXPECT_FLOAT_EQ(first.volume, 0.5f);
  EXPECT_FLOAT_EQ(first.masterVolume, 1.0f);
  EXPECT_FALSE(first.oneShot);
  const auto& second = rt.audio().played()[1];
  EXPECT_FLOAT_EQ(second.volume, 0.25f);
  EXPECT_FLOAT_EQ(second.masterVolume, 0.0f) << "muted";
  EXPECT_TRUE(second.oneShot);
  EXPECT_FLOAT_EQ(rt.audio().masterVolume(), 1.0f) << "clamped to 0..1";
  EXPECT_TRUE(src.isPlaying());
  src.object().setActive(false);
  EXPECT_FALSE(src.isPlaying());
}

}  // namespace
}  // namespace sky
