// docs/CONTENT.md cannot go stale: every example block in it is checked here against the real
// loader, runner and content, and a block that no check knows fails the test.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/ContentFault.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameSetup.h"
#include "game/ScenarioRunner.h"
#include "tests/engine/scene/ContentFiles.h"
#include "tests/game/SkyguardRun.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

struct Block {
  std::string section;  // the heading it is under ("" before the first)
  int index;            // its place among the blocks of that section
  int line;             // where it starts in the file
  std::string text;
};

// Reads the page in one pass, with each fence line either opening or closing a block. The test for
// an open block comes before the one for headings, so a line starting with "## " inside an example
// stays part of its text. A block is added only when its closing fence is reached.
std::vector<Block> blocksOf(const fs::path& file) {
  std::ifstream in(file);
  std::vector<Block> out;
  // Counts by heading text, so two sections with the same heading continue one numbering and their
  // keys stay distinct.
  std::map<std::string, int> perSection;
  std::string section;
  std::optional<Block> open;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    // Only the start of the line is compared, so a fence with a language name after it counts too.
    if (line.rfind("```", 0) == 0) {
      if (open) {
        out.push_back(*open);
        open.reset();
      } else {
        // The index is taken before the increment, so a section's first block is 0 and its second
        // 1. The line kept is that of the opening fence.
        open = Block{section, perSection[section]++, n, ""};
      }
    } else if (open) {
      // Each line gets its newline back, so a block's text ends in one; the exact comparisons
      // below rely on that.
      open->text += line + "\n";
    } else if (line.rfind("## ", 0) == 0 || line.rfind("### ", 0) == 0) {
      // Cutting after the first space serves both heading levels: "## Faults" and "### Faults"
      // both give "Faults".
      section = line.substr(line.find(' ') + 1);
    }
  }
  return out;
}

// Replaces every occurrence, resuming the search after the inserted text so that a `to` containing
// `from` is not replaced again. `from` must not be empty, since an empty string is found
// everywhere and the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The folder above the content folder; the page and the paths it lists are taken relative to it.
const fs::path kSource = defaultContentDir().parent_path();

// The examples, by where they stand in the page.
class ContentDocTest : public ::testing::Test {
 protected:
  ContentDocTest() {
    for (auto& b : blocksOf(kSource / "docs/CONTENT.md")) blocks[{b.section, b.index}] = b;
  }

  // A missing block throws, which fails the calling test with the section and index, instead of
  // passing an empty example on. The reference stays good because the map is filled only in the
  // constructor.
  const std::string& block(const std::string& section, int index) {
    const auto it = blocks.find({section, index});
    if (it == blocks.end())
      throw std::runtime_error("docs/CONTENT.md has no block " + std::to_string(index) + " under \"" + section + "\"");
    return it->second.text;
  }

  // Loads a scene from files, as the game does; the faults, one a line ("" when it loaded).
  std::string load(const ContentFiles& content, const std::string& scene) {
    Runtime rt;
    GameOptions options;
    options.contentDir = content.dir();
    options.echoLog = false;
    setUpGame(rt, options);
    const SceneLoad result = rt.loadNow(scene);
    // A failed load is expected to have logged its faults last. The text is returned as a copy,
    // since the log goes away with rt.
    return result.failed() ? rt.log().lines().back() : "";
  }

  // The small scene and its part, as the page names them.
  void writeSmallScene(const ContentFiles& content) {
    content.write("scenes/Gameplay.json", block("A small scene", 0));
    content.write("scenes/Gameplay/L2.json", block("A small scene", 1));
  }

  std::map<std::pair<std::string, int>, Block> blocks;
};

// Checks the tree both ways: each listed path must exist, and each entry directly inside the
// scenes and templates folders must be listed. Full paths are rebuilt from the indentation, two
// spaces a level.
TEST_F(ContentDocTest, TheContentTreeListsWhatIsThereAndTheBuildListOrder) {
  std::vector<std::string> parents;
  std::set<std::string> listed;
  std::istringstream lines(block("", 0));
  for (std::string line; std::getline(lines, line);) {
    const auto indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    // When no space follows the name, find gives npos and the oversized count makes substr take
    // the rest of the line.
    const std::string name = line.substr(indent, line.find(' ', indent) - indent);
    // Keeps only the ancestors of this entry: at indent 4 the first two names stay, and anything
    // left from deeper or sibling entries is dropped.
    parents.resize(indent / 2);
    std::string path;
    // Names are joined without a separator, so a folder must be listed with its closing "/"; the
    // directory scan below adds one to match.
    for (const auto& p : parents) path += p;
    path += name;
    parents.push_back(name);
    listed.insert(path);
    EXPECT_TRUE(fs::exists(kSource / path)) << "docs/CONTENT.md lists " << path << ", which is not there";
    if (const auto at = line.find("index "); at != std::string::npos) {
      const auto index = std::stoul(line.substr(at + 6));
      // An assertion that stops the test, because the next line indexes the list with this number.
      ASSERT_LT(index, gameBuildList().size()) << line;
      EXPECT_EQ(gameBuildList()[index] + ".json", name) << line;
    }
  }
  for (const char* folder : {"content/scenes", "content/templates"})
    for (const auto& entry : fs::directory_iterator(kSource / folder)) {
      const std::string path = std::string(folder) + "/" + entry.path().filename().string() + (entry.is_directory() ? "/" : "");
      EXPECT_TRUE(listed.count(path)) << path << " is not in docs/CONTENT.md's content tree";
    }
}

TEST_F(ContentDocTest, TheSmallSceneAndItsPartLoadAndThePathTheTextGivesFindsTheVolume) {
  ContentFiles content;
  writeSmallScene(content);
  Runtime rt;
  GameOptions options;
  options.contentDir = content.dir();
  options.echoLog = false;
  setUpGame(rt, options);
  ASSERT_TRUE(rt.loadNow("Gameplay").loaded()) << rt.log().lines().back();
  EXPECT_NE(rt.scene().findPath("/Gameplay/L2/FPickCube"), nullptr);
}

TEST_F(ContentDocTest, TheComponentTheButtonAndTheTemplateLoad) {
  ContentFiles content;
  // The page shows a bare component, so it is wrapped in an object and a scene to make a file that
  // can be loaded.
  content.write("scenes/Component.json",
                R"({"objects": [{"name": "Thing", "components": [)" + block("Components", 0) + "]}]}");
  // The objects the bindings name, with the components they call.
  content.write("scenes/Button.json", R"({"objects": [{"name": "HUD", "components": [{"type": "Game_Play"}],
    "children": [{"name": "Pause", "components": [{"type": "AudioSource"}, )" + block("Button bindings", 0) + "]}]}]}");
  content.write("templates/Crate.json", block("Templates", 0));
  for (const char* scene : {"Component", "Button"}) EXPECT_EQ(load(content, scene), "") << scene;

  // A template is not a scene and cannot go through load(), so the loader is asked for it directly
  // and its faults are collected here.
  Runtime rt;
  rt.log().setEcho(false);
  std::vector<ContentFault> faults;
  EXPECT_TRUE(SceneLoader::create(content.dir())->findTemplate("Crate", rt.scene(), faults)) << faultLines(faults);
}

TEST_F(ContentDocTest, TheFaultShownIsWhatTheLoaderSaysForTheSmallSceneWithThePathMisspelt) {
  ContentFiles content;
  writeSmallScene(content);
  // The quotes are part of the search, so only a string that is exactly this path is changed.
  const std::string misspelt = replaced(block("A small scene", 0), "\"/Gameplay/L2/FPickCube\"", "\"/Gameplay/L2/FPickCub\"");
  content.write("scenes/Gameplay.json", misspelt);
  // The page folds the line after the pointer and shortens the content folder.
  const std::string shown = replaced(replaced(block("Faults", 0), "\n  ", " "), "/…/content", content.dir().string());
  // A block ends in a newline and the log line does not, hence the one added.
  EXPECT_EQ(load(content, "Gameplay") + "\n", shown);
}

TEST_F(ContentDocTest, TheScenarioExamplePassesAndItsFailureReadsAsShown) {
  ContentFiles files;
  const std::string example = block("Scenario files", 0);
  const auto good = files.write("level2.scenario", example);
  const auto run = runSkyguard({"--headless", "--scenario", good.string()});
  EXPECT_EQ(run.code, 0) << run.out;

  // The last " true" in the example is turned into " false", so the expectation that held in the
  // first run must now fail.
  const auto lastExpectation = example.rfind(" true\n");
  ASSERT_NE(lastExpectation, std::string::npos);
  // The same file name is used again because the failure output shown in the page contains it.
  const auto bad = files.write("level2.scenario", example.substr(0, lastExpectation) + " false\n");
  const auto failed = runSkyguard({"--headless", "--scenario", bad.string()});
  EXPECT_EQ(failed.code, 1);
  // The temporary folder differs from the page's, so its prefix is removed and just the file name
  // is left to compare.
  EXPECT_EQ(replaced(failed.out, files.dir().string() + "/", ""), block("Scenario files", 1));
}

// The page's table of scenario commands is the runner's own, word for word.
TEST_F(ContentDocTest, TheScenarioCommandTableIsTheRunnersOwn) {
  std::ifstream in(kSource / "docs/CONTENT.md");
  std::string page, line;
  bool inTable = false;
  while (std::getline(in, line)) {
    // Collection starts with the header row itself and ends at the first line that is not a table
    // row. If the header is reworded, page stays empty and the comparison fails.
    if (line == "| command | what it does |") inTable = true;
    if (inTable && line.rfind("|", 0) != 0) break;
    if (inTable) page += line + "\n";
  }
  EXPECT_EQ(page, ScenarioRunner::reference()) << "docs/CONTENT.md's table of scenario commands should read:\n"
                                               << ScenarioRunner::reference();
}

TEST_F(ContentDocTest, TheShotShownIsLevelOnesFirstShotAsShipped) {
  std::ifstream in(kSource / "content/scenes/Gameplay/CutScenes.json");
  const auto shipped = nlohmann::json::parse(in);
  // Both sides are compared as parsed JSON, so spacing and the order of keys may differ but values
  // may not.
  EXPECT_EQ(nlohmann::json::parse(block("Looks", 0)), shipped["objects"][0]["children"][0]);
}

// The blocks the tests above check; a new block needs a check of its own.
TEST_F(ContentDocTest, EveryBlockIsCheckedByATestHere) {
  const std::set<std::pair<std::string, int>> known{
      {"", 0},
      {"A small scene", 0},
      {"A small scene", 1},
      {"Components", 0},
      {"Button bindings", 0},
      {"Looks", 0},
      {"Templates", 0},
      {"Faults", 0},
      {"Scenario files", 0},
      {"Scenario files", 1},
  };
  // Looks only for blocks without a check. A listed block that has gone from the page is caught by
  // block() in the test that asks for it.
  for (const auto& [where, b] : blocks)
    EXPECT_TRUE(known.count(where)) << "docs/CONTENT.md:" << b.line << ": the example block " << where.second
                                    << " under \"" << where.first << "\" is checked by no test; add a check here";
}

}  // namespace
}  // namespace sky::test
