#include "engine/core/ComponentType.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "game/GameSetup.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// Where each component class is declared (SKY_COMPONENT) and described (SKY_DESCRIBE), as
// "relative/File.h", found by reading the sources.
struct Declarations {
  std::map<std::string, std::set<std::string>> declared;
  std::map<std::string, std::set<std::string>> described;
};

// The class a line like "  SKY_COMPONENT(Name)" names (only spaces before the macro, so
// comments and the macro's own definition do not count).
std::string namedBy(const std::string& line, const std::string& macro, char after) {
  const auto at = line.find_first_not_of(' ');
  if (at == std::string::npos || line.compare(at, macro.size(), macro) != 0) return {};
  const auto from = at + macro.size();
  const auto end = line.find(after, from);
  return end == std::string::npos ? std::string() : line.substr(from, end - from);
}

Declarations scan(const fs::path& root, const std::set<std::string>& skipFolders) {
  Declarations out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path rel = fs::relative(it->path(), root);
    if (it->is_directory() && (skipFolders.count(rel.string()) || rel.filename().string().front() == '.')) {
      it.disable_recursion_pending();
      continue;
    }
    const auto ext = it->path().extension();
    if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(it->path());
    for (std::string line; std::getline(in, line);) {
      if (auto name = namedBy(line, "SKY_COMPONENT(", ')'); !name.empty()) out.declared[name].insert(rel.string());
      if (auto name = namedBy(line, "SKY_DESCRIBE(", ','); !name.empty()) out.described[name].insert(rel.string());
    }
  }
  return out;
}

// A newcomer looking for BoxCollider opens BoxCollider.h and BoxCollider.cpp: every component
// of the game sits in the .h/.cpp pair named after it, one class to a pair.
TEST(ComponentTypeTest, EveryComponentOfTheGameIsInTheFilesNamedAfterIt) {
  const fs::path root = defaultContentDir().parent_path();
  const auto game = scan(root, {"tests", "bench", "fuzz", "build", "docs", "content"});
  const auto tests = scan(root / "tests", {});
  ASSERT_TRUE(game.declared.count("BoxCollider")) << "the scan of " << root << " found nothing";

  for (const auto& [name, type] : ComponentRegistry::instance().all()) {
    if (tests.declared.count(name)) continue;  // test fixtures keep their helpers where they use them
    const auto declared = game.declared.find(name);
    const auto described = game.described.find(name);
    ASSERT_NE(declared, game.declared.end()) << name << " is registered, but no SKY_COMPONENT(" << name << ") was found";
    ASSERT_NE(described, game.described.end()) << name << " is registered, but no SKY_DESCRIBE(" << name << ", d) was found";
    ASSERT_EQ(declared->second.size(), 1u) << name;
    EXPECT_EQ(fs::path(*declared->second.begin()).filename().string(), name + ".h") << *declared->second.begin();
    EXPECT_EQ(fs::path(*described->second.begin()).filename().string(), name + ".cpp") << *described->second.begin();
    EXPECT_EQ(fs::path(*declared->second.begin()).parent_path(), fs::path(*described->second.begin()).parent_path())
        << name << ": header and source in one folder";
  }
}

}  // namespace
}  // namespace sky::test
