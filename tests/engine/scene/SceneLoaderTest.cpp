/*
 * Writes small content files, loads them as scenes or templates, and checks either the objects
 * that result or the faults that are reported. A fixture ties a content folder, a loader over it
 * and a runtime together; most tests of good files go through play(), which loads into the
 * runtime, while most fault tests load into a scratch scene that is not played. A table drives the
 * single-fault cases, each naming the file, JSON pointer and message it expects. The last tests
 * cover faults spread over several files, endless include chains, kept fuzz inputs and the check
 * of a whole content folder.
 */
#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <glm/gtc/epsilon.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/Look.h"
#include "engine/scene/TreeBuilder.h"
#include "engine/ui/Button.h"
#include "game/GameSetup.h"
#include "tests/engine/scene/ContentFiles.h"
#include "tests/engine/scene/FieldSample.h"

namespace sky::test {
namespace {

// Compares each axis on its own with a tolerance of 1e-4, since rotated and scaled positions do
// not come out exact.
bool near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// Gives each test its own folder, loader and runtime, so files written by one test cannot be seen
// by another. The helpers at() and on() throw when something is missing; GoogleTest turns that
// into a failure of the running test, which spares each call a null check.
class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest() {
    rt.log().setEcho(false);
    // Indices count from 0, so load(1) means Main_Menu. No file is written for these names here; a
    // test that loads one writes it first.
    rt.scenes().setBuildList({"Splash", "Main_Menu", "Gameplay"});
    // Connects the runtime to the loader: from here on a scene name is looked up among the files
    // of this test's folder.
    rt.scenes().setSource(loader->source());
  }

  // Writes scenes/Test.json and loads it as the scene being played.
  Scene& play(const std::string& text) {
    files.write("scenes/Test.json", text);
    // A failed load is reported but does not stop the test; the last log line is added because it
    // carries the faults.
    EXPECT_TRUE(rt.loadNow("Test")) << (rt.log().lines().empty() ? "" : rt.log().lines().back());
    return rt.scene();
  }
  SceneObject& at(const std::string& path) {
    SceneObject* o = rt.scene().findPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  template <class T>
  T& on(const std::string& path) {
    // Finds the first component of that type, so a test that needs two of a kind on one object
    // cannot tell them apart this way.
    T* c = at(path).getComponent<T>();
    if (!c) throw std::runtime_error(path + " has no such component");
    return *c;
  }

  // Must stay above the loader, whose initialiser already asks for this folder; members are
  // constructed in the order they are declared.
  ContentFiles files;
  std::shared_ptr<SceneLoader> loader = SceneLoader::create(files.dir());
  Runtime rt;
};

// World is moved, turned and scaled at once, so a transform applied in the wrong order or left out
// shows in the child's position. The children are named B and A so that sorting by name would be
// noticed.
TEST_F(SceneLoaderTest, BuildsObjectsWithTagsActiveFlagsTransformsAndChildrenInFileOrder) {
  play(R"({"objects": [
    {"name": "World", "tag": "Ground",
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "children": [
       {"name": "B"},
       {"name": "A", "active": false, "transform": {"position": [0, 0, 1]}}
     ]},
    {"name": "Sky"}
  ]})");
  ASSERT_EQ(rt.scene().roots().size(), 2u);
  EXPECT_EQ(rt.scene().roots()[0]->name(), "World");
  EXPECT_EQ(rt.scene().roots()[1]->name(), "Sky");
  SceneObject& world = at("/World");
  EXPECT_EQ(world.tag(), "Ground");
  EXPECT_EQ(at("/Sky").tag(), "Untagged");
  EXPECT_TRUE(near(world.transform().position(), {1, 2, 3}));
  EXPECT_TRUE(near(world.transform().forward(), {1, 0, 0})) << "rotation is Euler degrees";
  EXPECT_TRUE(near(world.transform().localScale(), {2, 2, 2}));
  ASSERT_EQ(world.children().size(), 2u);
  EXPECT_EQ(world.children()[0]->name(), "B");
  EXPECT_TRUE(at("/World/B").activeSelf());
  EXPECT_FALSE(at("/World/A").activeSelf());
  // The child's local (0, 0, 1) is doubled by the parent's scale to (0, 0, 2) and turned by 90
  // degrees about y to (2, 0, 0); added to the parent's (1, 2, 3) this gives (3, 2, 3).
  EXPECT_TRUE(near(at("/World/A").transform().position(), {1 + 2, 2, 3})) << "children sit in their parent's space";
}

// One component carries a field of every kind the test knows, and records in awake what it could
// already see. References point both to the object itself and to objects that come later in the
// file, so they cannot all be resolved at the moment they are read.
TEST_F(SceneLoaderTest, SetsEveryKindOfFieldBeforeTheComponentWakes) {
  files.write("templates/Crate.json", R"({"object": {"name": "Crate"}})");
  play(R"({"objects": [
    {"name": "Thing", "components": [
      {"type": "FieldSample", "fields": {
        "flag": true, "count": -7, "speed": 2.5, "label": "hello", "shape": "ball",
        "size2": [1, 2], "offset": [1, 2, 3], "colour": [0.1, 0.2, 0.3, 0.4],
        "words": ["a", "b"], "weights": [1, 0.5], "prices": [0, 1250, -3],
        "target": "/Later/Box", "targets": ["/Thing", null, "/Later"],
        "box": "/Later/Box", "colliders": ["/Later/Box", "/Later/Ball"],
        "spawn": "Crate", "spawns": ["Crate", "Crate"]}},
      {"type": "BoxCollider", "enabled": false}
    ]},
    {"name": "Later", "components": [{"type": "SphereCollider"}], "children": [
      {"name": "Box", "components": [{"type": "BoxCollider", "fields": {"size": [4, 5, 6]}}]},
      {"name": "Ball", "components": [{"type": "SphereCollider", "fields": {"radius": 3}}]}
    ]}
  ]})");
  auto& s = on<FieldSample>("/Thing");
  EXPECT_TRUE(s.flag);
  EXPECT_EQ(s.count, -7);
  EXPECT_FLOAT_EQ(s.speed, 2.5f);
  EXPECT_EQ(s.label, "hello");
  EXPECT_EQ(s.shape, "ball");
  EXPECT_EQ(s.size2, glm::vec2(1, 2));
  EXPECT_EQ(s.offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(s.colour, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(s.words, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(s.weights, (std::vector<float>{1.0f, 0.5f}));
  EXPECT_EQ(s.prices, (std::vector<std::int32_t>{0, 1250, -3}));
  EXPECT_EQ(s.target.get(), &at("/Later/Box")) << "a reference may point further down the file";
  ASSERT_EQ(s.targets.size(), 3u);
  EXPECT_EQ(s.targets[0].get(), &at("/Thing"));
  EXPECT_FALSE(s.targets[1]) << "null leaves an entry unset";
  EXPECT_EQ(s.targets[2].get(), &at("/Later"));
  // The file gives an object path, but the field wants a component: the loader looks up the
  // BoxCollider on that object.
  EXPECT_EQ(s.box.get(), &on<BoxCollider>("/Later/Box"));
  EXPECT_EQ(s.box->size, glm::vec3(4, 5, 6));
  ASSERT_EQ(s.colliders.size(), 2u);
  // The list holds a box and a sphere, so its entries accept either collider type, found again
  // through the object's path.
  EXPECT_EQ(s.colliders[1].get(), &on<SphereCollider>("/Later/Ball"));
  ASSERT_TRUE(s.spawn);
  EXPECT_EQ(s.spawn->name(), "Crate");
  ASSERT_EQ(s.spawns.size(), 2u);
  // Compares the references themselves, so two separately read copies of the same template would
  // fail here.
  EXPECT_EQ(s.spawns[0], s.spawns[1]) << "one template, read once";

  // These three were recorded during awake. They fail if the object wakes before its fields are
  // set or before its references are resolved, even when the final values above are right.
  EXPECT_TRUE(s.woke);
  EXPECT_TRUE(s.targetSetAtAwake);
  EXPECT_EQ(s.labelAtAwake, "hello");
  // The collider is disabled while its object stays active, so the flag must affect this component
  // alone; the sample next to it is checked to be still running.
  auto& disabled = on<BoxCollider>("/Thing");
  EXPECT_FALSE(disabled.enabled());
  EXPECT_FALSE(disabled.isActiveAndEnabled());
  EXPECT_TRUE(on<FieldSample>("/Thing").isActiveAndEnabled());
}

// The file is built as it is read: keys that come before an object's name or a component's type
// wait for it, so the keys of an object may come in any order.
TEST_F(SceneLoaderTest, KeysBeforeTheNameOrTheTypeAreKeptForTheObjectOrComponent) {
  // Each level has its deciding key last: the child's name after its components, each type after
  // its fields, and World's own name after everything. The reference to /World/Ball is read before
  // either object has a name.
  play(R"({"objects": [
    {"children": [{"components": [{"fields": {"radius": 3}, "type": "SphereCollider"}], "name": "Ball"}],
     "components": [{"enabled": false, "fields": {"target": "/World/Ball", "label": "x"}, "type": "FieldSample"}],
     "transform": {"position": [1, 2, 3]}, "tag": "Ground", "active": false, "name": "World"}
  ]})");
  SceneObject& world = at("/World");
  EXPECT_EQ(world.tag(), "Ground");
  EXPECT_FALSE(world.activeSelf());
  EXPECT_TRUE(near(world.transform().position(), {1, 2, 3}));
  auto& sample = on<FieldSample>("/World");
  EXPECT_FALSE(sample.enabled());
  EXPECT_EQ(sample.label, "x");
  EXPECT_EQ(sample.target.get(), &at("/World/Ball"));
  EXPECT_FLOAT_EQ(on<SphereCollider>("/World/Ball").radius, 3.0f);
}

TEST_F(SceneLoaderTest, IncludesPlaceTheirObjectsWhereTheIncludeStandsAndResolveAcrossFiles) {
  // An include is looked up relative to the file that holds it: the scene in scenes/ writes
  // Test/Middle.json, while Under.json, itself in scenes/Test/, writes Parts/Deep.json.
  files.write("scenes/Test/Middle.json", R"({"objects": [
    {"name": "B", "components": [{"type": "FieldSample", "fields": {"target": "/D/Deep"}}]},
    {"name": "C"}
  ]})");
  files.write("scenes/Test/Parts/Deep.json", R"({"objects": [{"name": "Deep"}]})");
  files.write("scenes/Test/Under.json", R"({"objects": [{"include": "Parts/Deep.json"}]})");
  play(R"({"objects": [
    {"name": "A"},
    {"include": "Test/Middle.json"},
    {"name": "D", "children": [{"include": "Test/Under.json"}]}
  ]})");
  std::vector<std::string> names;
  for (const auto& r : rt.scene().roots()) names.push_back(r->name());
  // Middle.json adds two roots between A and D, so one include may stand for several objects and
  // they keep its place in the list.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D"}));
  // The reference in Middle.json reaches an object that arrives through two further includes under
  // D, so it has to be resolved after the whole scene is put together.
  EXPECT_EQ(on<FieldSample>("/B").target.get(), &at("/D/Deep")) << "paths start at the scene root in every file";
}

// The template's reference is written /Crate/Lid, yet both instances live side by side in one
// scene. Each must find its own lid; a lookup from the scene root could give both the same one.
TEST_F(SceneLoaderTest, TemplatesBuildAFreshTreeEachTimeWithReferencesInsideTheInstance) {
  files.write("templates/Crate.json", R"({"object": {"name": "Crate", "tag": "Loot",
    "components": [{"type": "FieldSample", "fields": {"target": "/Crate/Lid", "label": "crate"}}],
    "children": [{"name": "Lid", "components": [{"type": "Look", "fields": {"primitive": "cube"}}]}]}})");
  play(R"({"objects": [{"name": "Spawner", "components": [{"type": "FieldSample", "fields": {"spawn": "Crate"}}]}]})");
  const TemplateRef crate = on<FieldSample>("/Spawner").spawn;
  ASSERT_TRUE(crate);

  // The quaternion takes w first, so (1, 0, 0, 0) means no rotation.
  SceneObject& first = rt.scene().instantiate(*crate, {5, 0, 0}, glm::quat(1, 0, 0, 0));
  SceneObject& second = rt.scene().instantiate(*crate, {-5, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(&first, &second);
  EXPECT_EQ(first.tag(), "Loot");
  auto* a = first.getComponent<FieldSample>();
  auto* b = second.getComponent<FieldSample>();
  // Checked before the pointers are followed below; a missing component ends the test here and
  // does not crash it.
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->target.get(), first.child("Lid")) << "a reference inside a template starts at its own root";
  EXPECT_EQ(b->target.get(), second.child("Lid"));
  EXPECT_TRUE(a->woke && a->targetSetAtAwake) << "instances wake with their fields set";
  EXPECT_TRUE(near(second.transform().position(), {-5, 0, 0}));
}

// The template uses each kind of reference a copy has to redirect: to objects, to components, in
// lists and inside a button's binding. It also has an inactive child and a disabled component, so
// a copy that drops those flags would be noticed.
TEST_F(SceneLoaderTest, ATemplateFileIsReadOnceAndEachCopyIsWholeWithItsOwnReferences) {
  files.write("templates/Crate.json", R"({"object": {"name": "Crate", "tag": "Loot",
    "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
    "components": [
      {"type": "FieldSample", "fields": {"target": "/Crate/Lid", "targets": ["/Crate", "/Crate/Lid"], "box": "/Crate/Lid",
                                         "colliders": ["/Crate/Lid"], "label": "crate", "weights": [1, 2]}},
      {"type": "Button", "enabled": false, "fields": {"onClick": [{"target": "/Crate", "component": "FieldSample", "handler": "ping"}]}}],
    "children": [{"name": "Lid", "active": false, "transform": {"position": [0, 0.5, 0]},
                  "components": [{"type": "BoxCollider", "fields": {"size": [1, 0.1, 1]}}]}]}})");
  play(R"({"objects": [{"name": "Spawner", "components": [{"type": "FieldSample", "fields": {"spawn": "Crate"}}]}]})");
  const TemplateRef crate = on<FieldSample>("/Spawner").spawn;
  ASSERT_TRUE(crate);
  SceneObject& first = rt.scene().instantiate(*crate, {5, 0, 0}, glm::quat(1, 0, 0, 0));
  // The text is no longer JSON, so the second instance can come out whole if it is built from what
  // was kept in memory, but not from the file.
  files.write("templates/Crate.json", "not read again");
  // Changed before the second copy is made: if copies were taken from the first instance or shared
  // data with it, the new label would turn up there too.
  first.getComponent<FieldSample>()->label = "changed on the first copy only";
  SceneObject& second = rt.scene().instantiate(*crate, {-5, 0, 0}, glm::quat(1, 0, 0, 0));

  // Both copies go through the same checks, because the first and the later ones could be built in
  // different ways.
  for (SceneObject* copy : {&first, &second}) {
    SCOPED_TRACE(copy == &first ? "first copy" : "second copy");
    SceneObject* lid = copy->child("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(copy->tag(), "Loot");
    EXPECT_FALSE(lid->activeSelf());
    EXPECT_TRUE(near(lid->transform().localPosition(), {0, 0.5f, 0}));
    EXPECT_TRUE(near(copy->transform().localScale(), {2, 2, 2}));
    auto& sample = *copy->getComponent<FieldSample>();
    EXPECT_EQ(sample.target.get(), lid);
    ASSERT_EQ(sample.targets.size(), 2u);
    EXPECT_EQ(sample.targets[0].get(), copy);
    EXPECT_EQ(sample.targets[1].get(), lid);
    EXPECT_EQ(sample.box.get(), lid->getComponent<BoxCollider>());
    ASSERT_EQ(sample.colliders.size(), 1u);
    EXPECT_EQ(sample.colliders[0].get(), lid->getComponent<BoxCollider>());
    EXPECT_EQ(sample.weights, (std::vector<float>{1, 2}));
    EXPECT_TRUE(near(lid->getComponent<BoxCollider>()->size, {1, 0.1f, 1}));
    auto& button = *copy->getComponent<Button>();
    EXPECT_FALSE(button.enabled());
    ASSERT_EQ(button.onClick.size(), 1u);
    // The file names an object plus a component type; the built binding holds the component
    // itself, and it must be the one on this copy.
    EXPECT_EQ(button.onClick[0].target.get(), &sample);
  }
  // Closes the check begun with the changed label: the second copy still has the template's text.
  EXPECT_EQ(second.getComponent<FieldSample>()->label, "crate");
  EXPECT_TRUE(rt.log().lines().empty()) << rt.log().lines().front();
}

// Loads once by index and once by name. The scene is looked at after a frame has run each time,
// since a load is a request that the next frame carries out.
TEST_F(SceneLoaderTest, LoadsByNameAndByBuildListIndexReadTheFiles) {
  files.write("scenes/Main_Menu.json", R"({"objects": [{"name": "Menu"}]})");
  files.write("scenes/Gameplay.json", R"({"objects": [{"name": "Hero", "tag": "Player"}]})");
  ASSERT_TRUE(rt.scenes().load(1));
  rt.frame();
  EXPECT_EQ(rt.scene().name(), "Main_Menu");
  EXPECT_NE(rt.scene().findPath("/Menu"), nullptr);
  rt.scenes().load("Gameplay");
  rt.frame();
  EXPECT_EQ(rt.scene().name(), "Gameplay");
  EXPECT_NE(rt.scene().findWithTag("Player"), nullptr);
}

// Plays a good scene first, so there is something to lose, then asks for one with three references
// that lead nowhere: target and both entries of targets.
TEST_F(SceneLoaderTest, AFaultyFileKeepsTheScenePlayedAndTheLogListsEveryFault) {
  play(R"({"objects": [{"name": "Old"}]})");
  files.write("scenes/Broken.json", R"({"objects": [
    {"name": "X", "components": [{"type": "FieldSample", "fields": {"target": "/Nope", "targets": ["/X/a", "/X/b"]}}]}
  ]})");
  rt.scenes().load("Broken");
  rt.frame();
  EXPECT_EQ(rt.scene().name(), "Test");
  EXPECT_NE(rt.scene().findPath("/Old"), nullptr);
  ASSERT_FALSE(rt.log().lines().empty());
  // All three faults are expected in this single last line, so one failed load reads as one
  // message.
  const std::string& line = rt.log().lines().back();
  EXPECT_NE(line.find("cannot load scene \"Broken\": 3 faults"), std::string::npos) << line;
  // File, pointer and the colon after it are matched as one piece. The colon matters for
  // "targets/0", which would otherwise match a longer pointer such as "targets/01".
  for (const char* pointer : {"/objects/0/components/0/fields/target", "/objects/0/components/0/fields/targets/0",
                              "/objects/0/components/0/fields/targets/1"})
    EXPECT_NE(line.find((files.dir() / "scenes/Broken.json").string() + ": " + pointer + ":"), std::string::npos)
        << pointer << " in " << line;
}

// --- faults --------------------------------------------------------------------------------

struct FaultCase {
  // Also serves as the test's name, so it must be unique in the table and made of letters, digits
  // or underscores.
  const char* name;
  const char* scene;              // scenes/Test.json
  // Null when the scene alone shows the fault; otherText is then not looked at.
  const char* otherFile;          // a second file, when the case needs one
  const char* otherText;
  const char* file;               // the file the fault names, relative to the content folder
  // Compared whole, unlike the message. An empty pointer means the fault concerns the file as
  // such, for instance when it is not JSON or is too large.
  const char* pointer;
  // Found anywhere inside the fault's message, so the table can leave out text around the part
  // that matters.
  const char* message;            // a part of the message
};

// GoogleTest prints the parameter of a failing case through this; without it the struct would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& o, const FaultCase& c) { return o << c.name; }

class SceneLoaderFaultTest : public SceneLoaderTest, public ::testing::WithParamInterface<FaultCase> {};

// Loads straight into a scratch scene and reads the returned list, so neither the log nor the
// played scene takes part. One matching fault is enough; a case may cause others beside it.
TEST_P(SceneLoaderFaultTest, NamesTheFileThePointerAndWhatIsWrong) {
  const FaultCase& c = GetParam();
  files.write("scenes/Test.json", c.scene);
  if (c.otherFile) files.write(c.otherFile, c.otherText);
  // Belongs to the runtime without being the scene it plays.
  Scene scratch(rt, "Test");
  const auto faults = loader->load(scratch, "Test");
  ASSERT_FALSE(faults.empty()) << "the load went through";
  // Holds for each row, including those where good objects come before the faulty one: the loader
  // has to take back what it had already built.
  EXPECT_TRUE(scratch.roots().empty()) << "nothing of a faulty scene is kept";
  const std::string file = (files.dir() / c.file).string();
  bool found = false;
  // File, pointer and message must all match on the same fault; three partial matches on different
  // faults do not count.
  for (const auto& f : faults) found = found || (f.file == file && f.pointer == c.pointer && f.message.find(c.message) != std::string::npos);
  // Collects every fault, so a failure shows what was reported in place of the wanted one.
  std::string all;
  for (const auto& f : faults) all += "\n  " + f.text();
  EXPECT_TRUE(found) << "wanted " << file << ": " << c.pointer << ": ..." << c.message << "..., got" << all;
}

// T is object 0 and B, with the button, is object 1, which is why the binding faults in the table
// start with /objects/1. The %s is a plain marker, replaced by withBinding and not by a printf
// call.
constexpr const char* kButtonTarget = R"({"objects": [
  {"name": "T", "components": [{"type": "FieldSample"}]},
  {"name": "B", "components": [{"type": "Button", "fields": {"onClick": [%s]}}]}]})";

// Swaps the two characters of the marker for the binding's JSON. The template string must contain
// the marker, since a failed find would make replace throw.
std::string withBinding(const std::string& binding) {
  std::string s = kButtonTarget;
  return s.replace(s.find("%s"), 2, binding);
}
// Kept alive for the table below, which holds plain pointers.
const std::string kUnknownHandler = withBinding(R"({"target": "/T", "component": "FieldSample", "handler": "pong"})");
// The argument is a digit in quotes: text that looks like a number must still be refused for a
// handler that takes an integer.
const std::string kWrongArg = withBinding(R"({"target": "/T", "component": "FieldSample", "handler": "take", "arg": "3"})");
// There is no "arg" key to point at, so the expected pointer stops at the binding itself.
const std::string kMissingArg = withBinding(R"({"target": "/T", "component": "FieldSample", "handler": "say"})");
const std::string kExtraArg = withBinding(R"({"target": "/T", "component": "FieldSample", "handler": "ping", "arg": 1})");
// Text is missing on T, and the expected message says just that; it does not call the type
// unknown.
const std::string kTypeNotThere = withBinding(R"({"target": "/T", "component": "Text", "handler": "ping"})");
// T exists and its child x does not, so the path fails at its second step.
const std::string kBadTarget = withBinding(R"({"target": "/T/x", "component": "FieldSample", "handler": "ping"})");

// Objects inside each other's children, levels deep.
std::string nested(int levels) {
  // Each level opens an object and its children list, and the second loop closes both. nested(2)
  // gives {"objects": [{"name": "a", "children": [{"name": "a", "children": []}]}]}.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) text += R"({"name": "a", "children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}
// Far beyond the limit on purpose: a reader that recursed without a limit would risk running out
// of stack here, while a depth just over 64 would not show that.
const std::string kNestedFarTooDeep = nested(10000);
// The list or object that would be the 65th level: under "objects", then child after child.
const std::string kDeepestPointer = [] {
  // The file's top object is level 1 and has no slash in its pointer, so a pointer with n slashes
  // names level n + 1. The start has 2 slashes and each round adds 2; at a limit of 64 that takes
  // 31 rounds and ends at 64 slashes, level 65.
  std::string pointer = "/objects/0";
  while (std::count(pointer.begin(), pointer.end(), '/') < JsonFile::kMaxDepth) pointer += "/children/0";
  return pointer;
}();
// The padding alone already reaches the limit, and the JSON around it goes past it. Apart from its
// size the text is valid, so no other fault can hide the one wanted.
const std::string kLargerThanAllowed = R"({"objects": [)" + std::string(JsonFile::kMaxBytes, ' ') + "]}";
// One include before the loop and the limit's number within it make one more than allowed. The
// included file is empty, so the limit on built objects is not touched.
const std::string kManyParts = [] {
  std::string text = R"({"objects": [{"include": "Test/Empty.json"})";
  for (int i = 0; i < TreeBuilder::kMaxPartsPerLoad; ++i) text += R"(, {"include": "Test/Empty.json"})";
  return text + "]}";
}();
// Counts from a0 up to and including the limit, which makes limit + 1 objects. Each has its own
// name, as equal names would raise duplicate faults first.
const std::string kTooManyObjects = [] {
  std::string text = R"({"objects": [{"name": "a0"})";
  for (int i = 1; i <= TreeBuilder::kMaxBuiltPerLoad; ++i) text += R"(, {"name": "a)" + std::to_string(i) + "\"}";
  return text + "]}";
}();
// The first object past the limit: with 100000 allowed, indices 0 to 99999 fit and index 100000 is
// refused.
const std::string kTooManyObjectsPointer = "/objects/" + std::to_string(TreeBuilder::kMaxBuiltPerLoad);
// Unknown keys k000 to k249, which come in that order: the 200th fault says there are more.
const std::string kManyFaults = [] {
  std::string text = R"({"objects": [{"name": "A")";
  // Pads to three digits: 7 becomes k007, 42 becomes k042. The names then keep the same order
  // whether they are taken as written or sorted.
  for (int i = 0; i < 250; ++i) text += ", \"k" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i) + "\": 1";
  return text + "}]}";
}();
// With 256 parts allowed, includes 0 to 255 are read and the one at index 256 is the first
// refused.
const std::string kManyPartsPointer = "/objects/" + std::to_string(TreeBuilder::kMaxPartsPerLoad) + "/include";

// The strings used through c_str() must stay above this table, as they are initialised in the
// order they are written. Messages spell out limits as digits (64, 2097152, 100000, 256) while the
// inputs follow the constants, so a changed limit needs new text here. In cases with a second
// file, the pointer starts at the root of the file named: a duplicate child from K.json is
// reported there at /objects/0/name, not at the include that brought it in.
const FaultCase kFaults[] = {
    {"NumberTooLargeForADouble", "{\"objects\": [{\"name\": \"A\", \"transform\": {\"position\": [0,\n 1e399, 0]}}]}",
     nullptr, nullptr, "scenes/Test.json", "", "not valid JSON: the number 1e399 at line 2, column 2 is too large"},
    {"WholeFileANumberTooLarge", "-1e400", nullptr, nullptr, "scenes/Test.json", "",
     "the number -1e400 at line 1, column 1 is too large"},
    {"PartWithANumberTooLarge", R"({"objects": [{"include": "Test/Huge.json"}]})", "scenes/Test/Huge.json", "[1e999]",
     "scenes/Test/Huge.json", "", "the number 1e999 at line 1, column 2 is too large"},
    {"NestedTooDeep", kNestedFarTooDeep.c_str(), nullptr, nullptr, "scenes/Test.json", kDeepestPointer.c_str(),
     "nests lists and objects more than 64 levels deep"},
    {"FileTooLarge", kLargerThanAllowed.c_str(), nullptr, nullptr, "scenes/Test.json", "",
     "is larger than 2097152 bytes, the most a content file may be"},
    {"TooManyObjects", kTooManyObjects.c_str(), nullptr, nullptr, "scenes/Test.json", kTooManyObjectsPointer.c_str(),
     "one load builds more than 100000 objects and components"},
    {"TooManyFaultsToList", kManyFaults.c_str(), nullptr, nullptr, "scenes/Test.json", "/objects/0/k199",
     "and more faults, not listed: fix these first"},
    {"TooManyParts", kManyParts.c_str(), "scenes/Test/Empty.json", R"({"objects": []})", "scenes/Test.json",
     kManyPartsPointer.c_str(), "one load reads more than 256 parts"},
    {"NotJson", R"({"objects": [)", nullptr, nullptr, "scenes/Test.json", "", "not valid JSON: parse error at line 1"},
    {"NotAnObject", "[]", nullptr, nullptr, "scenes/Test.json", "", "wants {\"objects\": [...]}, got array"},
    {"NoObjectsList", "{}", nullptr, nullptr, "scenes/Test.json", "", "has no \"objects\" list"},
    {"UnknownKey", R"({"objects": [{"name": "A", "nmae": "B"}]})", nullptr, nullptr, "scenes/Test.json",
     "/objects/0/nmae", "unknown key \"nmae\""},
    {"NoName", R"({"objects": [{"tag": "X"}]})", nullptr, nullptr, "scenes/Test.json", "/objects/0", "needs a \"name\""},
    {"SlashInName", R"({"objects": [{"name": "a/b"}]})", nullptr, nullptr, "scenes/Test.json", "/objects/0/name",
     "cannot hold '/'"},
    {"DuplicateRoot", R"({"objects": [{"name": "A"}, {"name": "A"}]})", nullptr, nullptr, "scenes/Test.json",
     "/objects/1/name", "another object under the scene root is already called \"A\""},
    {"DuplicateChildFromAPart", R"({"objects": [{"name": "P", "children": [{"name": "K"}, {"include": "Test/K.json"}]}]})",
     "scenes/Test/K.json", R"({"objects": [{"name": "K"}]})", "scenes/Test/K.json", "/objects/0/name",
     "another object under /P is already called \"K\""},
    {"KeyGivenTwice", R"({"objects": [{"name": "A", "children": [], "children": [{"name": "B"}]}]})", nullptr, nullptr,
     "scenes/Test.json", "/objects/0/children", "\"children\" is given twice here"},
    {"FieldGivenTwice", R"({"objects": [{"name": "A", "components": [{"type": "SphereCollider", "fields": {"radius": 1, "radius": 2}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/radius", "/A, SphereCollider.radius is given twice"},
    {"NameAfterABadChild", R"({"objects": [{"children": [{"tag": 1, "name": "B"}], "name": "A"}]})", nullptr, nullptr,
     "scenes/Test.json", "/objects/0/children/0/tag", "wants a non-empty string, got number 1"},
    {"ActiveNotBool", R"({"objects": [{"name": "A", "active": "yes"}]})", nullptr, nullptr, "scenes/Test.json",
     "/objects/0/active", "wants true or false, got string \"yes\""},
    {"RotationNotAVector", R"({"objects": [{"name": "A", "transform": {"rotation": "up"}}]})", nullptr, nullptr,
     "scenes/Test.json", "/objects/0/transform/rotation", "/A, transform rotation wants [x, y, z]"},
    {"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Jetpack"}]}]})", nullptr, nullptr,
     "scenes/Test.json", "/objects/0/components/0/type", "/A: unknown component type \"Jetpack\""},
    {"MisspeltType", R"({"objects": [{"name": "A", "components": [{"type": "BoxColider"}]}]})", nullptr, nullptr,
     "scenes/Test.json", "/objects/0/components/0/type",
     "/A: unknown component type \"BoxColider\" (did you mean \"BoxCollider\"?)"},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "fields": {"sise": 1}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/sise",
     "BoxCollider has no field \"sise\" (its fields: isTrigger, center, size)"},
    {"StringForNumber", R"({"objects": [{"name": "A", "components": [{"type": "SphereCollider", "fields": {"radius": "big"}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/radius",
     "/A, SphereCollider.radius wants a number, got string \"big\""},
    {"FractionForInteger", R"({"objects": [{"name": "A", "components": [{"type": "FieldSample", "fields": {"count": 1.5}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/count", "wants a whole number"},
    {"IntegerTooBig", R"({"objects": [{"name": "A", "components": [{"type": "FieldSample", "fields": {"count": 3000000000}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/count", "fits 32 bits, got number 3000000000"},
    {"FractionInAnIntegerList", R"({"objects": [{"name": "A", "components": [{"type": "FieldSample", "fields": {"prices": [1, 2.5]}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/prices",
     "entry 1 wants a whole number that fits 32 bits, got number 2.5"},
    {"ShortVector", R"({"objects": [{"name": "A", "components": [{"type": "FieldSample", "fields": {"offset": [1, 2]}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/offset", "wants [x, y, z], got array of 2"},
    {"PositionOutOfRange", R"({"objects": [{"name": "A", "transform": {"position": [0, 1e308, 0]}}]})", nullptr, nullptr,
     "scenes/Test.json", "/objects/0/transform/position",
     "/A, transform position wants [x, y, z], and entry 1 number 1e+308 is out of range (a value lies within -3.4e38 to "
     "3.4e38)"},
    {"NumberOutOfRange", R"({"objects": [{"name": "A", "components": [{"type": "SphereCollider", "fields": {"radius": -1e39}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/radius",
     "SphereCollider.radius number -1e+39 is out of range"},
    {"WordNotAChoice", R"({"objects": [{"name": "A", "components": [{"type": "Look", "fields": {"primitive": "cub"}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/primitive", "wants one of \"cube\", \"sphere\""},
    {"PatternNotKnown", R"({"objects": [{"name": "A", "components": [{"type": "Look", "fields": {"pattern": "bricks"}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/pattern",
     "/A, Look.pattern wants one of \"none\", \"windows\", \"brick\", \"glass\", \"roof\", \"lanes\", \"asphalt\", "
     "\"pavement\", \"grass\", \"sand\", \"sea\", got string \"bricks\""},
    {"PathNotResolving", R"({"objects": [{"name": "A", "components": [{"type": "FieldSample", "fields": {"target": "/A/Nope/x"}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/target",
     "no object at path \"/A/Nope/x\": /A has no child \"Nope\""},
    {"PathWithoutRoot", R"({"objects": [{"name": "A", "components": [{"type": "FieldSample", "fields": {"target": "/Gone"}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/target", "there is no root object \"Gone\""},
    {"NotAPath", R"({"objects": [{"name": "A", "components": [{"type": "FieldSample", "fields": {"target": "A"}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/target", "wants an object path"},
    {"ComponentMissingOnTarget", R"({"objects": [{"name": "A", "components": [{"type": "FieldSample", "fields": {"box": "/A"}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/box", "/A has no BoxCollider"},
    {"PathInAList", R"({"objects": [{"name": "A", "components": [{"type": "FieldSample", "fields": {"targets": ["/A", "/B"]}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/targets/1", "no object at path \"/B\""},
    {"UnknownHandler", kUnknownHandler.c_str(), nullptr, nullptr, "scenes/Test.json",
     "/objects/1/components/0/fields/onClick/0/handler", "FieldSample has no handler \"pong\" (its handlers: ping, take"},
    {"ArgumentOfTheWrongKind", kWrongArg.c_str(), nullptr, nullptr, "scenes/Test.json",
     "/objects/1/components/0/fields/onClick/0/arg", "handler \"take\" takes integer, got string \"3\""},
    {"ArgumentMissing", kMissingArg.c_str(), nullptr, nullptr, "scenes/Test.json", "/objects/1/components/0/fields/onClick/0",
     "handler \"say\" takes string, and no \"arg\" is given"},
    {"ArgumentNotTaken", kExtraArg.c_str(), nullptr, nullptr, "scenes/Test.json",
     "/objects/1/components/0/fields/onClick/0/arg", "handler \"ping\" takes no argument, got number 1"},
    {"BindingTypeNotOnTarget", kTypeNotThere.c_str(), nullptr, nullptr, "scenes/Test.json",
     "/objects/1/components/0/fields/onClick/0/component", "/T has no Text"},
    {"BindingTargetMissing", kBadTarget.c_str(), nullptr, nullptr, "scenes/Test.json",
     "/objects/1/components/0/fields/onClick/0/target", "no object at path \"/T/x\""},
    {"IncludeMissing", R"({"objects": [{"include": "Test/Gone.json"}]})", nullptr, nullptr, "scenes/Test.json",
     "/objects/0/include", "no such file"},
    {"IncludeLoop", R"({"objects": [{"include": "Test/Loop.json"}]})", "scenes/Test/Loop.json",
     R"({"objects": [{"include": "../Test.json"}]})", "scenes/Test/Loop.json", "/objects/0/include",
     "includes itself: Test.json -> Loop.json -> Test.json"},
    {"PartNotJson", R"({"objects": [{"include": "Test/Bad.json"}]})", "scenes/Test/Bad.json", "{\"objects\": [}",
     "scenes/Test/Bad.json", "", "not valid JSON"},
    {"FaultInAPart", R"({"objects": [{"name": "A", "children": [{"include": "Test/P.json"}]}]})", "scenes/Test/P.json",
     R"({"objects": [{"name": "X", "components": [{"type": "FieldSample", "fields": {"target": "/A/Y"}}]}]})",
     "scenes/Test/P.json", "/objects/0/components/0/fields/target", "/A/X, FieldSample.target: no object at path \"/A/Y\""},
    {"TemplateMissing", R"({"objects": [{"name": "A", "components": [{"type": "FieldSample", "fields": {"spawn": "Crate"}}]}]})",
     nullptr, nullptr, "scenes/Test.json", "/objects/0/components/0/fields/spawn", "template \"Crate\" cannot be used"},
    {"FaultInATemplate", R"({"objects": [{"name": "A", "components": [{"type": "FieldSample", "fields": {"spawn": "Crate"}}]}]})",
     "templates/Crate.json", R"({"object": {"name": "Crate", "components": [{"type": "Nope"}]}})", "templates/Crate.json",
     "/object/components/0/type", "unknown component type \"Nope\""},
};

// Makes one test per row and names it after the row, so a single case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Faults, SceneLoaderFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& param) { return std::string(param.param.name); });

// What was built from the start of a file that then turns out not to be JSON is not listed:
// its syntax error is what to fix first.
TEST_F(SceneLoaderTest, AFileThatIsNotJsonIsToldAloneWithItsLineAndColumn) {
  // Three sources of faults in file order: a bad tag, an include of a file that is not JSON, and
  // another bad tag after it. The last one shows that a broken part does not end the reading of
  // the file around it.
  files.write("scenes/Test.json", R"({"objects": [{"name": "A", "tag": 1}, {"include": "Test/Bad.json"}, {"name": "B", "tag": 2}]})");
  files.write("scenes/Test/Bad.json", "{\"objects\": [{\"name\": \"X\", \"tag\": 3,\n  \"components\": [{\"type\": \"Nope\"}]},\n ]");
  Scene scratch(rt, "Test");
  const auto faults = loader->load(scratch, "Test");
  std::vector<std::string> where;
  for (const auto& f : faults) where.push_back(std::filesystem::path(f.file).filename().string() + " " + f.pointer);
  // "Bad.json " ends in a space because a syntax error has an empty pointer.
  EXPECT_EQ(where, (std::vector<std::string>{"Test.json /objects/0/tag", "Bad.json ", "Test.json /objects/2/tag"}))
      << faultLines(faults);
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_NE(faults[1].message.find("not valid JSON: parse error at line 3, column 2"), std::string::npos)
      << faults[1].message;
}

// A check for a file that includes itself compares names or paths and cannot help here, as each
// step spells a new one.
TEST_F(SceneLoaderTest, IncludesThroughAFolderLinkedIntoItselfStopAtTheChainLimit) {
  // Every step has a new name (Test/d/P.json, Test/d/d/P.json, ...), so only the limit stops it.
  files.write("scenes/Test.json", R"({"objects": [{"include": "Test/P.json"}]})");
  files.write("scenes/Test/P.json", R"({"objects": [{"include": "d/P.json"}]})");
  // The link's target is relative to the folder the link is in, so d leads back to scenes/Test and
  // d/P.json is P.json again.
  std::filesystem::create_directory_symlink(".", files.dir() / "scenes/Test/d");
  Scene scratch(rt, "Test");
  const auto faults = loader->load(scratch, "Test");
  // The chain is cut once, at the file that asks for one more; the files above it add no faults of
  // their own.
  ASSERT_EQ(faults.size(), 1u) << faultLines(faults);
  EXPECT_EQ(faults[0].pointer, "/objects/0/include");
  EXPECT_NE(faults[0].message.find("includes more than 16 files inside each other: Test.json -> P.json -> P.json"),
            std::string::npos)
      << faults[0].message;
  // The 16th file of the chain: Test.json, Test/P.json, then 14 steps through the link.
  EXPECT_EQ(faults[0].file, (files.dir() / "scenes/Test/d/d/d/d/d/d/d/d/d/d/d/d/d/d/P.json").string());
}

// Inputs that once brought the game down, kept by the fuzz target's runs; each must now end in
// a fault naming the scene, in the optimised and the sanitizer builds as well as under the fuzzer.
TEST_F(SceneLoaderTest, EveryKeptFuzzInputEndsInAFaultNamingTheScene) {
  // The kept inputs lie beside the content folder, not inside it, so they are not taken for
  // shipped content.
  const auto kept = defaultContentDir().parent_path() / "fuzz" / "regressions";
  // Uses the shipped content folder in place of this test's own, so names inside an input are
  // looked up among the real files.
  auto shipped = SceneLoader::create(defaultContentDir());
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kept)) {
    ++inputs;
    Scene scratch(rt, "Fuzz");
    // Takes the text directly, so no scene file called Fuzz has to exist. The name still decides
    // which path the faults carry.
    const auto faults = shipped->loadText(scratch, "Fuzz", ContentFiles::readFile(entry.path()));
    // Stops at the first input that loads, as front() below needs at least one fault.
    ASSERT_FALSE(faults.empty()) << entry.path() << " loaded";
    EXPECT_EQ(faults.front().file, shipped->sceneFile("Fuzz").string()) << entry.path();
  }
  // An empty folder would otherwise pass without having tried one input.
  EXPECT_GT(inputs, 0) << "no inputs in " << kept;
}

TEST_F(SceneLoaderTest, CheckAllFindsFaultsInEveryFileAndPartsThatNoSceneIncludes) {
  files.write("scenes/Good.json", R"({"objects": [{"name": "A"}, {"include": "Good/Part.json"}]})");
  files.write("scenes/Good/Part.json", R"({"objects": [{"name": "B"}]})");
  files.write("scenes/Good/Forgotten.json", R"({"objects": [{"name": "C"}]})");
  files.write("scenes/Bad.json", R"({"objects": [{"name": "A", "active": 1}]})");
  files.write("templates/Ok.json", R"({"object": {"name": "Ok"}})");
  files.write("templates/Wrong.json", R"({"object": {"name": "W", "tag": ""}})");
  const auto report = loader->checkAll(rt);
  // Good and Bad count as scenes; the files under scenes/Good/ are parts and do not.
  EXPECT_EQ(report.scenes, 2);
  EXPECT_EQ(report.templates, 2);
  std::vector<std::string> where;
  for (const auto& f : report.faults) where.push_back(std::filesystem::path(f.file).filename().string() + " " + f.pointer);
  // Also fixes the order: faults in scenes, then the unused part, then templates. The unused part
  // has an empty pointer because the whole file is meant, which leaves the space at the end of its
  // entry.
  EXPECT_EQ(where, (std::vector<std::string>{"Bad.json /objects/0/active", "Forgotten.json ", "Wrong.json /object/tag"}));
  // The runtime was passed in, yet its scene still has the empty name it had before a load.
  EXPECT_EQ(rt.scene().name(), "") << "checking loads nothing into the runtime";
}

}  // namespace
}  // namespace sky::test
