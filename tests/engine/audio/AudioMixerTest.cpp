#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

namespace sky::test {
namespace {

// A game plays for hours: with a limit the record of sounds keeps only the latest.
TEST(AudioMixerTest, ALimitKeepsTheLatestSoundsAndNoneKeepsAll) {
  AudioMixer limited, whole;
  limited.setPlayedLimit(3);
  for (int i = 0; i < 20; ++i) {
    const PlayedSound s{i * 0.5, "/Source", "clip" + std::to_string(i), 1.0f, 1.0f, true};
    limited.play(s);
    whole.play(s);
    ASSERT_LT(limited.played().size(), 6u) << "after " << i + 1 << " sounds";
  }
  EXPECT_EQ(whole.played().size(), 20u);
  ASSERT_GE(limited.played().size(), 3u);
  EXPECT_EQ(limited.played().back().clip, "clip19");
  EXPECT_EQ(limited.played()[limited.played().size() - 3].clip, "clip17") << "the latest, in order";
}

}  // namespace
}  // namespace sky::test
