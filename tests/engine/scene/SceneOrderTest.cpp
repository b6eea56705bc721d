/*
 * Checks comesBefore, which compares two components, against the list that componentsInOrder gives
 * for the whole scene. Each pair of list positions is tried both ways round, and a component
 * paired with itself must give false.
 */
#include "engine/scene/SceneOrder.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Camera.h"

namespace sky::test {
namespace {

// Every pair of the components below, against their place in the scene's own order.
TEST(SceneOrderTest, AgreesWithTheScenesOrderForEveryPair) {
  Runtime rt;
  rt.log().setEcho(false);
  Scene& s = rt.scene();
  SceneObject& a = s.createObject("A");
  SceneObject& a1 = s.createObject("A1", &a);
  SceneObject& a1x = s.createObject("A1x", &a1);
  SceneObject& a2 = s.createObject("A2", &a);
  SceneObject& b = s.createObject("B");
  SceneObject& b1 = s.createObject("B1", &b);
  // Cameras go on in neither tree order nor the order the objects were created, so an answer that
  // merely followed attachment order would disagree.
  for (SceneObject* o : {&a1x, &a2, &a, &b1, &a1, &b}) o->addComponent<Camera>();
  a.addComponent<Camera>();  // two on one object
  const std::vector<Component*> order = s.componentsInOrder();
  ASSERT_EQ(order.size(), 7u);
  for (std::size_t i = 0; i < order.size(); ++i)
    for (std::size_t j = 0; j < order.size(); ++j)
      EXPECT_EQ(comesBefore(*order[i], *order[j]), i < j)
          << order[i]->object().path() << " #" << i << " against " << order[j]->object().path() << " #" << j;
}

}  // namespace
}  // namespace sky::test
