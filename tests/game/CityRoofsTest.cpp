// What stands on the city's buildings big enough to land on (roof slabs, pitched and hipped
// roofs, stair housings, tanks) is solid where it is drawn: the hero who lands on a roof stands on
// it, not inside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/common.hpp>

#include "engine/core/ClassWide.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Look.h"
#include "game/LevelBench.h"

namespace sky {
namespace {

// A solid block (a tree's trunk is round: a hero flies through its leaves).
bool building(const SceneObject& o) {
  const auto* c = o.getComponent<Collider>();
  const auto* look = o.getComponent<Look>();
  return c && c->isActiveAndEnabled() && !c->isTrigger && look && (look->primitive == "cube" || look->primitive == "bevelcube");
}

TEST(CityRoofsTest, ARayFromTheSkyStopsOnEveryPieceABuildingCarriesBigEnoughToStandOn) {
  resetClassWideState();
  Runtime rt;
  setUpBenchGame(rt);
  ASSERT_TRUE(startLevelAsPlayer(rt, 1));
  rt.runFrames(2);

  int pieces = 0;
  std::vector<std::string> sunk;
  for (Look* look : Look::allEnabled()) {
    const SceneObject& o = look->object();
    if (&o.scene() != &rt.scene() || o.parent() == nullptr || !building(*o.parent())) continue;
    if (look->primitive == "plane" || look->primitive == "figure") continue;  // signs, people
    const glm::vec3 size = glm::abs(o.transform().worldMatrix() * glm::vec4(1, 1, 1, 0));
    if (size.x < 2.0f || size.z < 2.0f) continue;  // parapets, air units, masts, lamps: nothing to stand on
    ++pieces;
    const glm::vec3 centre = o.transform().position();
    const auto hit = rt.physics()->raycast({centre.x, centre.y + 200.0f, centre.z}, {0, -1, 0}, 400.0f);
    // Through the piece's middle (where every shape has some height above it) to what is under it.
    if (!hit || hit->point.y < centre.y - 0.05f) sunk.push_back(o.path() + " (" + look->primitive + ")");
  }
  EXPECT_GT(pieces, 200);  // the city's roofs carry some 240: the walk found them
  std::string list;
  for (const std::string& s : sunk) list += "\n  " + s;
  EXPECT_TRUE(sunk.empty()) << sunk.size() << " pieces a ray passes into:" << list;
}

}  // namespace
}  // namespace sky
