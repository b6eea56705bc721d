#include "game/ContentSearch.h"

#include <gtest/gtest.h>

#include "tests/engine/scene/ContentFiles.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// A tree with an installed game (prefix/bin/skyguard beside prefix/share/skyguard/content), a
// build tree with its program, the source content, a content folder of the user's own and a
// folder that holds no content.
struct Tree {
  ContentFiles files;
  fs::path program = files.dir() / "prefix" / "bin" / "skyguard";
  fs::path installed = files.dir() / "prefix" / "share" / "skyguard" / "content";
  fs::path buildTree = files.dir() / "checkout" / "build";
  fs::path builtProgram = buildTree / "game" / "skyguard";
  fs::path source = files.dir() / "checkout" / "content";
  fs::path own = files.dir() / "mine";
  fs::path empty = files.dir() / "empty";
  Tree() {
    for (const auto& content : {installed, source, own}) fs::create_directories(content / "scenes");
    fs::create_directories(empty);
  }
};

TEST(ContentSearchTest, TakesTheFirstPlaceThatIsGivenInOrder) {
  const Tree t;
  const std::string own = t.own.string();
  const struct {
    std::optional<std::string> option;
    const char* variable;
    fs::path program;
    fs::path expected;
  } cases[] = {
      {own, t.source.c_str(), t.program, t.own},                 // the option before all
      {std::nullopt, own.c_str(), t.program, t.own},             // then the variable
      {std::nullopt, "", t.program, t.installed},                // an empty variable is not set
      {std::nullopt, nullptr, t.program, t.installed},           // then beside the program
      {std::nullopt, nullptr, t.builtProgram, t.source},         // the build tree's program
      {std::nullopt, nullptr, fs::path(), t.source},             // a program that cannot tell where it is
  };
  for (const auto& c : cases) {
    std::string why;
    const auto found = ContentSearch::find(ContentSearch::places(c.option, c.variable, c.program, t.buildTree, t.source), why);
    ASSERT_TRUE(found) << why;
    EXPECT_EQ(*found, c.expected) << "program " << c.program;
  }
}

// Nowhere to be found: the message names every place in order and what was wrong with it. A
// folder chosen on purpose that holds no content stops the search, naming who chose it.
TEST(ContentSearchTest, SaysTheOrderWhenItFindsNone) {
  const Tree t;
  fs::remove_all(t.installed);
  std::string why;
  const fs::path elsewhere = t.files.dir() / "elsewhere" / "bin" / "skyguard";
  EXPECT_FALSE(ContentSearch::find(ContentSearch::places(std::nullopt, nullptr, elsewhere, t.buildTree, t.source), why));
  const fs::path beside = t.files.dir() / "elsewhere" / "share" / "skyguard" / "content";
  EXPECT_EQ(why, "no content found; looked in order:\n"
                 "  --content: not given\n"
                 "  SKYGUARD_CONTENT: not given\n"
                 "  beside the program: " + beside.string() + " (no such folder)\n"
                 "  the source tree: not used: this program is not the build tree's\n"
                 "Give the content folder with --content FOLDER or SKYGUARD_CONTENT=FOLDER.");

  const std::string empty = t.empty.string();
  EXPECT_FALSE(ContentSearch::find(ContentSearch::places(std::nullopt, empty.c_str(), t.program, t.buildTree, t.source), why));
  EXPECT_EQ(why, "no content in " + empty + ", given by SKYGUARD_CONTENT (a content folder holds scenes/ and templates/); "
                 "looked in order:\n  --content: not given\n  SKYGUARD_CONTENT: " + empty + " (has no scenes/ folder)");
}

}  // namespace
}  // namespace sky::test
