/*
 * Checks three things about the mini map: which scene objects become icons, what is painted over
 * what, and which way is up. The first test builds a small town by hand and reads the list that
 * MiniMap::iconsOf fills. The second paints a map into a UiBatch and searches the resulting
 * vertices. The third reads up() while a MapOrientationChoice button changes the stored setting.
 * The scene and the store of the fixture's Runtime are the shared state, so the order in which a
 * test creates objects and writes keys matters.
 */
#include "mission/MiniMap.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/UiBatch.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Look.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Text.h"
#include "mission/GoalMarker.h"
#include "mission/MapOrientationChoice.h"
#include "packages/character/Health.h"
#include "progress/StoredKeys.h"

namespace sky {
namespace {

class MiniMapTest : public ::testing::Test {
 protected:
  MiniMapTest() { rt.log().setEcho(false); }
  // The scale is the full size of the object, not half of it: a cube scaled {20, 30, 10} is
  // expected on the map with half sides of 10 and 5.
  SceneObject& look(const char* name, const char* primitive, const char* pattern, glm::vec3 at, glm::vec3 scale) {
    auto& o = rt.scene().createObject(name);
    o.transform().setPosition(at);
    o.transform().setLocalScale(scale);
    auto& l = o.addComponent<Look>();
    l.primitive = primitive;
    l.pattern = pattern;
    return o;
  }
  // Reduces the icons to kind and name so that a whole list can be compared at once, order
  // included. The names are read through the icons' object pointers, so the objects must still be
  // in the scene.
  std::vector<std::pair<MapIcon::Kind, std::string>> icons() {
    std::vector<MapIcon> out;
    MiniMap::iconsOf(rt.scene(), out);
    std::vector<std::pair<MapIcon::Kind, std::string>> named;
    for (const MapIcon& i : out) named.emplace_back(i.kind, i.object->name());
    return named;
  }
  Runtime rt;
};

using K = MapIcon::Kind;

// The expected lists are grouped by kind, streets first and the hero last, not by creation:
// "Tower" is made before "Street" but is listed after it. Within one kind the order here is that
// of creation.
TEST_F(MiniMapTest, ShowsStreetsBuildingsGoalsStandingEnemiesAndTheHeroAndNothingElse) {
  look("Tower", "cube", "windows", {10, 15, 0}, {20, 30, 10});
  look("Street", "plane", "lanes", {0, 0.02f, 0}, {400, 1, 14});
  look("Flats", "cube", "brick", {-20, 10, 0}, {12, 20, 12});
  look("FlatsRoof", "cube", "roof", {-20, 20.1f, 0}, {10, 0.2f, 10});  // on the building's square already
  look("Tree", "sphere", "none", {5, 3, 5}, {3, 3, 3});  // not on the map
  look("Lamp", "cylinder", "none", {6, 3, 5}, {0.2f, 3, 0.2f});
  // Has the tower's pattern but is inactive, and must not turn up in the list.
  auto& hidden = rt.scene().createObject("Hidden");
  hidden.addComponent<Look>().pattern = "windows";
  hidden.setActive(false);

  auto& hospital = rt.scene().createObject("Hospital");
  hospital.addComponent<GoalMarker>();
  auto& later = rt.scene().createObject("LaterStage");
  later.addComponent<GoalMarker>();
  later.setActive(false);

  auto& goon = rt.scene().createObject("Goon");
  goon.setTag("Enemy");
  goon.addComponent<Health>();
  goon.addComponent<GoalMarker>().kind = "beat";  // an enemy, not a place to reach
  auto& beaten = rt.scene().createObject("Beaten");
  // Tagged as an enemy and given Health, like the goon, so only the zero health tells the two
  // apart.
  beaten.setTag("Enemy");
  beaten.addComponent<Health>().currentHealth = 0.0f;
  auto& bystander = rt.scene().createObject("Bystander");  // health, but no enemy
  bystander.addComponent<Health>();

  auto& hero = rt.scene().createObject("Hero");
  hero.setTag("Player");
  hero.transform().setPosition({3, 1, 4});
  // The target is at the hero's own height, so the heading on the map is exactly (1, 0) in X, Z.
  hero.transform().lookAt({13, 1, 4});  // facing +X
  hero.addComponent<Health>();

  EXPECT_EQ(icons(), (std::vector<std::pair<K, std::string>>{{K::Street, "Street"},
                                                              {K::Building, "Tower"},
                                                              {K::Building, "Flats"},
                                                              {K::Goal, "Hospital"},
                                                              {K::Enemy, "Goon"},
                                                              {K::Hero, "Hero"}}));
  // The indexes used below follow the order just checked: 1 is the tower and 5 is the hero.
  std::vector<MapIcon> out;
  MiniMap::iconsOf(rt.scene(), out);
  EXPECT_EQ(out[1].at, glm::vec2(10, 0)) << "a footprint at its X, Z";
  // The half sides are vectors on the map, not lengths. The unturned tower gives (10, 0) from its
  // X scale of 20 and (0, 5) from its Z scale of 10; its height of 30 plays no part.
  EXPECT_LT(glm::distance(out[1].halfX, glm::vec2(10, 0)), 1e-4f);
  EXPECT_LT(glm::distance(out[1].halfZ, glm::vec2(0, 5)), 1e-4f);
  EXPECT_LT(glm::distance(out[5].facing, glm::vec2(1, 0)), 1e-4f) << "the hero's heading";

  later.setActive(true);
  // Once beaten, the goon has to leave the list altogether: its "beat" marker must not bring it
  // back as a goal.
  goon.getComponent<Health>()->takeDamage(1000.0f);
  EXPECT_EQ(icons(), (std::vector<std::pair<K, std::string>>{{K::Street, "Street"},
                                                              {K::Building, "Tower"},
                                                              {K::Building, "Flats"},
                                                              {K::Goal, "Hospital"},
                                                              {K::Goal, "LaterStage"},
                                                              {K::Hero, "Hero"}}))
      << "the next stage shows and the beaten goon goes";

  // With a reach, what lies beyond it is left out (the map paints with one); the street that
  // passes the hero stays, though its centre is far.
  look("FarTower", "cube", "windows", {500, 15, 0}, {20, 30, 10});
  // Runs from X -20 to 480 and from Z 3 to 17, so the hero at (3, 4) stands on it, while its
  // centre is about 227 away, well beyond the reach of 135.
  look("LongStreet", "plane", "lanes", {230, 0.02f, 10}, {500, 1, 14});
  // Keeps only streets and buildings, the kinds whose footprints the reach is tried on here.
  const auto named = [&](float reach) {
    std::vector<MapIcon> all;
    MiniMap::iconsOf(rt.scene(), all, reach);
    std::vector<std::string> names;
    for (const MapIcon& i : all)
      if (i.kind == K::Street || i.kind == K::Building) names.push_back(i.object->name());
    return names;
  };
  // The near wall of "FarTower" is at X 490, some 487 from the hero, so it falls outside the reach
  // of 135.
  EXPECT_EQ(named(135.0f), (std::vector<std::string>{"Street", "LongStreet", "Tower", "Flats"}));
  // A reach of 0 means no limit, not an empty map: "FarTower" is back.
  EXPECT_EQ(named(0.0f), (std::vector<std::string>{"Street", "LongStreet", "Tower", "Flats", "FarTower"}));
}

// A goal far to the north sits on the map's edge where the "N" is: the goal is painted over
// the letter, not under it.
TEST_F(MiniMapTest, AGoalOnTheNorthEdgeIsPaintedOverTheN) {
  // Pins north to the top edge, so the place of the letter does not hang on a camera; this scene
  // has none.
  rt.store().setInt(keys::MapNorthUp, 1);
  auto& hero = rt.scene().createObject("Hero");
  hero.setTag("Player");
  // North is +Z, so a goal at Z 900 lies straight up from a hero at the origin, in line with the
  // letter.
  rt.scene().createObject("FarNorth").addComponent<GoalMarker>().transform().setPosition({0, 0, 900});
  auto& map = rt.scene().createObject("Map").addComponent<MiniMap>();
  const FontAtlas font(FontAtlas::defaultFont());
  UiBatch batch(font);
  const UiElement element{&map.object(), {{0, 0}, {200, 200}}, 1.0f};
  ScreenPainter painter(batch, element, {200, 200}, nullptr);
  map.paint(painter);

  const auto& v = batch.vertices();
  // Starts inside out, with a huge minimum and a hugely negative maximum, so that the first glyph
  // vertex sets both corners and later ones only widen the box.
  UiRect letter{glm::vec2(1e9f), glm::vec2(-1e9f)};
  std::size_t lastGlyph = 0;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i].shape == static_cast<float>(UiShape::Glyph)) {
      letter = {glm::min(letter.min, v[i].position), glm::max(letter.max, v[i].position)};
      lastGlyph = i;
    }
  // The canvas is 200 high with Y growing upwards, so the letter has to lie within the top
  // quarter.
  ASSERT_GT(letter.min.y, 150.0f) << "north is up, the N at the top edge";
  bool goalOver = false;
  // Vertex order stands for paint order, so only vertices after the last glyph can cover the
  // letter. One of another shape inside the letter's box is enough.
  for (std::size_t i = lastGlyph + 1; i < v.size(); ++i)
    goalOver = goalOver || (letter.contains(v[i].position) && v[i].shape != static_cast<float>(UiShape::Glyph));
  EXPECT_TRUE(goalOver) << "nothing is painted over the N";
}

TEST_F(MiniMapTest, TurnsWithTheCameraUnlessTheStoredChoiceKeepsNorthUp) {
  auto& cam = rt.scene().createObject("Cam");
  cam.addComponent<Camera>();
  // From the origin the view runs along (-5, -2, 0). Dropping the height and normalising gives
  // (-1, 0) on the map, so the downward tilt must not shorten or bend the map's up direction.
  cam.transform().lookAt({-5, -2, 0});  // looking west and down
  auto& mapObject = rt.scene().createObject("Map");
  auto& map = mapObject.addComponent<MiniMap>();
  auto& button = rt.scene().createObject("Choice");
  auto& label = button.addComponent<Text>();
  // Switched off while the component is added, so that its label reference is set before it wakes
  // and writes its text there.
  button.setActive(false);
  auto& choice = button.addComponent<MapOrientationChoice>();
  choice.label = label.refAs<Text>();
  button.setActive(true);

  EXPECT_EQ(label.text, MapOrientationChoice::kTurning) << "turning is the default";
  EXPECT_LT(glm::distance(map.up(), glm::vec2(-1, 0)), 1e-4f) << "ahead on the screen is up on the map";
  ASSERT_TRUE(rt.callHandler(choice, "toggle"));
  EXPECT_EQ(rt.store().getInt(keys::MapNorthUp), 1);
  EXPECT_EQ(label.text, MapOrientationChoice::kNorthUp);
  // Compared exactly, since north up is a fixed direction; the camera's direction is computed and
  // needs a tolerance.
  EXPECT_EQ(map.up(), glm::vec2(0, 1));
  ASSERT_TRUE(rt.callHandler(choice, "toggle"));
  EXPECT_EQ(rt.store().getInt(keys::MapNorthUp), 0);
  EXPECT_LT(glm::distance(map.up(), glm::vec2(-1, 0)), 1e-4f);

  rt.store().setInt(keys::MapNorthUp, 1);  // as a stored choice from an earlier run
  // The key was written behind the button's back, without toggle. Switching the button off and on
  // makes it read the store again, as it would at the next start.
  button.setActive(false);
  button.setActive(true);
  EXPECT_EQ(label.text, MapOrientationChoice::kNorthUp) << "the label shows the stored choice";
}

}  // namespace
}  // namespace sky
