/*
 * Covers the project's fixed step from both ends: reading it from project.json, and the number of
 * fixed updates a running game then makes. The first test reads many small files and compares
 * value and fault text; the second sets up the whole game on such a file and counts steps through
 * a probe component.
 */
#include "engine/scene/ProjectSettings.h"

#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "game/GameSetup.h"
#include "tests/engine/scene/ContentFiles.h"
#include "tests/support/Probe.h"

namespace sky::test {
namespace {

TEST(ProjectSettingsTest, TheFixedStepComesFromTheFileOrItsDefaultWithAFaultForABadValue) {
  struct Case {
    const char* file;  // null: no project.json
    double fixedStep;
    const char* fault;  // the fault's text after the file name, or null
  };
  // Each bad value still yields 0.02, so a fault does not stop the read. The last row differs from
  // the real key just by the case of one letter and is reported as unknown.
  const Case cases[] = {
      {nullptr, 0.02, nullptr},
      {R"({"fixedStep": 0.01})", 0.01, nullptr},
      {R"({})", 0.02, nullptr},
      {R"({"fixedStep": 0})", 0.02, "/fixedStep: wants seconds above 0 and at most 1, got number 0; using 0.02"},
      {R"({"fixedStep": "fast"})", 0.02, "/fixedStep: wants seconds above 0 and at most 1, got string \"fast\"; using 0.02"},
      {R"({"fixedStep": 5})", 0.02, "/fixedStep: wants seconds above 0 and at most 1, got number 5; using 0.02"},
      {R"({"fixedstep": 0.01})", 0.02, "/fixedstep: unknown key \"fixedstep\" (known here: fixedStep)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    ContentFiles files;
    if (c.file) files.write("project.json", c.file);
    std::vector<ContentFault> faults;
    EXPECT_DOUBLE_EQ(ProjectSettings::read(files.dir(), faults).fixedStep, c.fixedStep);
    if (!c.fault) {
      EXPECT_TRUE(faults.empty()) << faults.front().text();
      continue;
    }
    // One bad key must give exactly one fault; the assert also guards the front() below.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults.front().text(), ProjectSettings::file(files.dir()).string() + ": " + c.fault);
  }
}

TEST(ProjectSettingsTest, TheGameStepsAtTheProjectsFixedStepUnlessTheCommandLineSaysOtherwise) {
  struct Case {
    std::optional<double> given;  // as --fixed-step would give it
    int stepsInOneSecond;
  };
  for (const Case& c : {Case{std::nullopt, 100}, Case{0.05, 20}}) {
    ContentFiles files;
    files.write("project.json", R"({"fixedStep": 0.01})");
    std::vector<std::string> journal;  // outlives the runtime, which still reports into it
    Runtime rt;
    GameOptions options;
    options.contentDir = files.dir();
    options.echoLog = false;
    options.fixedStep = c.given;
    setUpGame(rt, options);
    auto& probe = rt.scene().createObject("P").addComponent<Probe>();
    probe.journal = &journal;
    // 50 frames of 0.02 s make one second: 100 steps of 0.01 from the file, or 20 steps of 0.05
    // when the option overrides it.
    rt.runFrames(50, 0.02);
    EXPECT_EQ(countOf(journal, "probe.fixedUpdate"), c.stepsInOneSecond);
    EXPECT_FLOAT_EQ(rt.time().fixedDeltaTime(), static_cast<float>(c.given.value_or(0.01)));
  }
}

}  // namespace
}  // namespace sky::test
