/*
 * Checks the headless platform by the two traces it leaves, its list of requests and the lines in
 * the log. The fixture gives each test a new log and platform, so request counts start from zero.
 * The address test runs a table through openAddress and expects either a new request or a refusal
 * line, while sharing and quitting are read back from the last entry. The final test reaches the
 * platform through a Runtime instead, first the one it starts with and then one handed to it.
 */
#include "engine/platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

namespace sky {
namespace {

using Kind = HeadlessPlatform::Request::Kind;

class PlatformServicesTest : public ::testing::Test {
 protected:
  PlatformServicesTest() { log.setEcho(false); }
  // The platform is built from this log, so the log has to stay declared above it: members are
  // constructed in the order of their declaration.
  Log log;
  HeadlessPlatform platform{log};
};

TEST_F(PlatformServicesTest, OpensOnlyWebAddressesAndLogsEveryRefusal) {
  struct Case {
    const char* address;
    const char* refusal;           // empty: opened
    const char* logged = nullptr;  // how the refusal line quotes it, when not as given
  };
  const Case cases[] = {
      {"https://example.org/skyguard?id=1&ref=menu#top", ""},
      {"http://example.org", ""},
      {"HTTPS://Example.org/", ""},
      {"https://example.org/caf%C3%A9", ""},
      {"ftp://example.org/file", "only http and https addresses are opened"},
      {"file:///etc/passwd", "only http and https addresses are opened"},
      {"javascript:alert(1)", "only http and https addresses are opened"},
      {"store://details?id=skyguard", "only http and https addresses are opened"},
      {"example.org", "only http and https addresses are opened"},
      {"", "only http and https addresses are opened"},
      {" https://example.org", "only http and https addresses are opened"},
      {"--help https://example.org", "only http and https addresses are opened"},
      {"https:/example.org", "only http and https addresses are opened"},
      {"https://", "there is no host after \"//\""},
      {"https:///etc/passwd", "there is no host after \"//\""},
      {"https://example.org/a b", "it holds a space or a control character"},
      // Text from outside is escaped in the log, so it cannot split the line in two.
      {"https://example.org/\n--new-window", "it holds a space or a control character",
       "\"https://example.org/\\n--new-window\""},
      {"https://example.org/\"\x01\\", "it holds a space or a control character", "\"https://example.org/\\\"\\x01\\\\\""},
      {"https://example.org/;rm -rf ~", "it holds a space or a control character"},
  };
  // Counts the addresses accepted so far, because the platform's requests pile up over the whole
  // table. The first four cases are opened, so it reaches 4 and must stay there through all the
  // refusals.
  std::size_t opened = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    // Clearing here makes the single line expected below the one this case wrote.
    log.clear();
    // An empty refusal text marks an address that should be opened. The case with an empty address
    // still carries a refusal text, so it counts as refused.
    const bool accepted = *c.refusal == '\0';
    EXPECT_EQ(platform.openAddress(c.address), accepted);
    ASSERT_EQ(log.lines().size(), 1u);
    if (accepted) {
      ++opened;
      ASSERT_EQ(platform.requests().size(), opened);
      EXPECT_EQ(platform.requests().back().kind, Kind::OpenAddress);
      EXPECT_EQ(platform.requests().back().first, c.address) << "handed on exactly as given";
      EXPECT_EQ(log.lines()[0], std::string("platform: open address ") + c.address);
    } else {
      EXPECT_EQ(platform.requests().size(), opened) << "a refused address opens nothing";
      // Most refused addresses appear in the log as given, between quotes. Those holding a
      // newline, a quote, a backslash or a control byte are spelled out in the table, as their
      // logged form differs from the input.
      const std::string quoted = c.logged ? c.logged : std::string("\"") + c.address + "\"";
      EXPECT_EQ(log.lines()[0], "platform: refused to open " + quoted + ": " + c.refusal);
    }
  }
}

TEST_F(PlatformServicesTest, SharesSubjectAndTextUnchanged) {
  const std::pair<std::string, std::string> cases[] = {
      {"Skyguard", "https://example.org/skyguard"},
      {"He said \"fly\"", "it's  two  spaces; `backticks` $(not run) & more"},
      {"Héros du ciel ☁", "空を守れ\nsecond line\ttab"},
      {"", ""},
  };
  for (const auto& [subject, text] : cases) {
    platform.share(subject, text);
    ASSERT_FALSE(platform.requests().empty());
    const auto& r = platform.requests().back();
    EXPECT_EQ(r.kind, Kind::Share);
    EXPECT_EQ(r.first, subject);
    EXPECT_EQ(r.second, text);
  }
  // Nothing is cleared between the cases, so the total shows that each share made exactly one
  // request, the one with two empty strings included.
  EXPECT_EQ(platform.requests().size(), std::size(cases));
  // This matches the table's last case, the empty pair; a case added after it would change the
  // expected line.
  EXPECT_EQ(log.lines().back(), "platform: share subject \"\" text \"\"");
}

TEST_F(PlatformServicesTest, QuitIsRecordedAndSeenByTheMainLoop) {
  EXPECT_FALSE(platform.quitRequested());
  platform.quit();
  EXPECT_TRUE(platform.quitRequested());
  ASSERT_EQ(platform.requests().size(), 1u);
  EXPECT_EQ(platform.requests()[0].kind, Kind::Quit);
  EXPECT_EQ(log.lines().back(), "platform: quit");
}

TEST(RuntimePlatformTest, StartsHeadlessWithAFixedScreenUntilABackendReplacesIt) {
  Runtime rt;
  rt.log().setEcho(false);
  // The cast gives null if the runtime starts with another kind of platform, and the assertion
  // after it then ends the test.
  auto* headless = dynamic_cast<HeadlessPlatform*>(&rt.platform());
  ASSERT_NE(headless, nullptr);
  EXPECT_EQ(rt.screen().width, 1920);
  EXPECT_EQ(rt.screen().height, 1080);
  rt.platform().share("s", "t");
  EXPECT_TRUE(rt.log().contains("platform: share subject \"s\" text \"t\""));

  auto replacement = std::make_unique<HeadlessPlatform>(rt.log());
  // The plain pointer is taken before the move, since the unique_ptr is null afterwards. Comparing
  // addresses then proves that the runtime uses this very object; the earlier headless pointer is
  // not used past this point.
  const auto* kept = replacement.get();
  rt.setPlatform(std::move(replacement));
  EXPECT_EQ(&rt.platform(), kept);
}

}  // namespace
}  // namespace sky
