#include "game/CommandLine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/GameSetup.h"
#include "tests/engine/scene/ContentFiles.h"
#include "tests/game/SkyguardRun.h"
#include "tests/support/EnvironmentVariable.h"

namespace sky::test {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CommandLineTest, BadArgumentsExitWith2AndSayWhatIsWrong) {
  ContentFiles files;
  const std::string scenario = files.write("a.scenario", "frames 1\n").string();
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--frames", "-3"}, "--frames: must be 0 or more, got -3"},
      {{"--frames", "many"}, "--frames = many"},
      {{"--seconds", "-0.5"}, "--seconds: must be 0 or more, got -0.5"},
      {{"--frame-time", "0"}, "--frame-time: must be more than 0, got 0"},
      {{"--frames", "2", "--seconds", "1"}, "--frames excludes --seconds"},
      {{"--check-content", "--scenario", scenario}, "excludes --check-content"},
      {{"--content", "/no/such/folder"}, "--content: Directory does not exist: /no/such/folder"},
      {{"--scenario", "/no/such.scenario"}, "--scenario: File does not exist: /no/such.scenario"},
      {{"--scenario"}, "--scenario"},
      {{"--wings"}, "not expected: --wings"},
  };
  for (const auto& c : cases) {
    const auto run = runSkyguard(c.args);
    EXPECT_EQ(run.code, 2) << c.says;
    EXPECT_TRUE(has(run.err, c.says)) << "wanted \"" << c.says << "\" in: " << run.err;
    EXPECT_TRUE(has(run.err, "skyguard --help")) << run.err;
  }
}

TEST(CommandLineTest, HelpListsEveryOptionAndExits0) {
  const auto run = runSkyguard({"--help"});
  EXPECT_EQ(run.code, 0);
  for (const char* option : {"--headless", "--scene", "--frames", "--seconds", "--frame-time", "--data-dir", "--content",
                             "--scenario", "--check-content"})
    EXPECT_TRUE(has(run.out, option)) << option;
}

TEST(CommandLineTest, PlaysTheStartSceneForTheFramesAskedWithSettingsInTheDataDir) {
  ContentFiles data;
  const auto run = runSkyguard({"--headless", "--scene", "Gameplay", "--frames", "3", "--data-dir", data.dir().string()});
  EXPECT_EQ(run.code, 0) << run.err << run.log;
  EXPECT_TRUE(std::filesystem::exists(data.dir() / "settings.db"));
  EXPECT_FALSE(has(run.out, "headless")) << "--headless asks for it, so nothing to explain";

}

TEST(CommandLineTest, PlayingWithNoDisplaySaysSoAndACountedRunDrawsOffscreen) {
  ContentFiles data;
  // No display, whatever the machine running the tests has.
  EnvironmentVariable driver("SDL_VIDEODRIVER", "offscreen");
  EnvironmentVariable display("DISPLAY", nullptr);
  EnvironmentVariable wayland("WAYLAND_DISPLAY", nullptr);
  const auto open = runSkyguard({"--data-dir", data.dir().string()});
  EXPECT_EQ(open.code, 1);
  EXPECT_TRUE(has(open.err, "there is no display to open a window on")) << open.err;
  EXPECT_TRUE(has(open.err, "--headless")) << "it says what to do instead";

  const auto counted = runSkyguard({"--seconds", "0.1", "--data-dir", data.dir().string()});
  EXPECT_EQ(counted.code, 0) << counted.err << counted.log;
}

TEST(CommandLineTest, AStartSceneThatDoesNotLoadExitsWith1AndSaysWhy) {
  ContentFiles data;
  const auto run = runSkyguard({"--headless", "--scene", "Nowhere", "--frames", "1", "--data-dir", data.dir().string()});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(has(run.err, "scene \"Nowhere\" did not load")) << run.err;
  EXPECT_TRUE(has(run.log, "error: cannot load scene \"Nowhere\": " + (defaultContentDir() / "scenes/Nowhere.json").string() +
                               ": no such file"))
      << run.log;
}

TEST(CommandLineTest, CheckContentPassesOnTheShippedContent) {
  const auto run = runSkyguard({"--check-content"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(has(run.out, "no faults")) << run.out;
}

// Points a reference of the hero's Level5Complete at an object that is not there, and gives
// the environment template a shape that does not exist: both are listed, with file and pointer.
TEST(CommandLineTest, CheckContentFailsOnACopyWithABrokenReferenceAndListsEveryFault) {
  ContentFiles files;
  const auto content = files.copyFrom(defaultContentDir(), "content");
  const std::string scene = "content/scenes/Gameplay/Hero.json";
  auto doc = nlohmann::json::parse(files.read(scene));
  std::string pointer;
  for (std::size_t o = 0; o < doc["objects"].size() && pointer.empty(); ++o) {
    auto& components = doc["objects"][o]["components"];
    for (std::size_t c = 0; c < components.size(); ++c)
      if (components[c]["type"] == "Level5Complete") {
        components[c]["fields"]["FPickCube"] = "/Gameplay/L2/FPickCub";
        pointer = "/objects/" + std::to_string(o) + "/components/" + std::to_string(c) + "/fields/FPickCube";
      }
  }
  ASSERT_FALSE(pointer.empty()) << "the hero's part has no Level5Complete on a root object";
  files.write(scene, doc.dump(2));
  auto environment = nlohmann::json::parse(files.read("content/templates/Environment.json"));
  environment["object"]["children"][0]["components"][0]["fields"]["primitive"] = "blob";
  files.write("content/templates/Environment.json", environment.dump(2));

  const auto run = runSkyguard({"--check-content", "--content", content.string()});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(has(run.err, (content / "scenes/Gameplay/Hero.json").string() + ": " + pointer +
                               ": /Hero, Level5Complete.FPickCube: no object at path \"/Gameplay/L2/FPickCub\": "
                               "/Gameplay/L2 has no child \"FPickCub\""))
      << run.err;
  EXPECT_TRUE(has(run.err, (content / "templates/Environment.json").string() +
                               ": /object/children/0/components/0/fields/primitive:"))
      << run.err;
  EXPECT_TRUE(has(run.err, "faults in 3 scenes and 2 templates")) << run.err;
}

}  // namespace
}  // namespace sky::test
