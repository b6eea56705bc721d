/*
 * Calls the share handler on a component in a headless run and reads the platform's recorded
 * requests back, to show that subject and link arrive unchanged: quotes, spaces, non-Latin text,
 * an emoji, a trailing newline and empty strings.
 */
#include "frontend/SocialMedia_Sharing.h"

#include "engine/platform/HeadlessPlatform.h"
#include "tests/frontend/MenuFixture.h"

namespace sky::test {
namespace {

class SocialMedia_SharingTest : public MenuFixture {};

TEST_F(SocialMedia_SharingTest, TheShareRequestCarriesSubjectAndLinkExactlyAsSet) {
  auto& share = make("Share").addComponent<SocialMedia_Sharing>();
  const std::pair<std::string, std::string> cases[] = {
      {"Play Skyguard", "https://example.org/store/skyguard"},
      {"\"Skyguard\" — the hero's game", "https://example.org/a b?q=\"x\"&r='y'"},
      {"Сохрани город 🦸", "Ссылка: https://example.org/héros\n"},
      {"", ""},
  };
  const auto& requests = dynamic_cast<HeadlessPlatform&>(rt.platform()).requests();
  for (const auto& [subject, link] : cases) {
    share.name = subject;
    share.AppstoreLink = link;
    ASSERT_TRUE(rt.callHandler(share, "ShareOnAllAppsInstalled"));
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().kind, HeadlessPlatform::Request::Kind::Share);
    EXPECT_EQ(requests.back().first, subject);
    EXPECT_EQ(requests.back().second, link);
  }
  // One request for each call: four cases leave four entries, so a dropped empty share or a
  // doubled one would show here.
  EXPECT_EQ(requests.size(), std::size(cases)) << "an empty message is still shared";
}

}  // namespace
}  // namespace sky::test
