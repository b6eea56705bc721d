/*
 * Builds the physics tests' scenes and records the contact calls in them. The builders share one
 * template that fills in an object before it joins the scene. Recorders write into the journal of
 * the PhysicsScene and read its step counter, which steps advances before each frame, so an entry
 * carries the number of the frame that caused it.
 */
#include "tests/engine/physics/PhysicsScene.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/bullet/BulletPhysics.h"

namespace sky::test {

SKY_DESCRIBE(ContactRecorder, d) { (void)d; }

// Without a journal nothing is recorded; without a counter the entry ends in "@0".
void ContactRecorder::note(const char* what, Collider& other) {
  if (journal)
    journal->push_back(object().name() + "." + what + ":" + other.object().name() + "@" +
                       std::to_string(steps ? *steps : 0));
}

PhysicsScene::PhysicsScene() {
  rt.log().setEcho(false);
  rt.setPhysics(makeBulletPhysics(rt));
}

namespace {
template <class Shape, class Setup>
SceneObject& withCollider(Runtime& rt, const std::string& name, const glm::vec3& at, bool trigger, Setup setup) {
  // Detached until setup has run, so the collider, and the body that ball adds, go live with their
  // final values.
  auto o = rt.scene().createDetached(name);
  o->transform().setPosition(at);
  auto& c = o->addComponent<Shape>();
  c.isTrigger = trigger;
  setup(c);
  return rt.scene().attach(std::move(o));
}
}  // namespace

SceneObject& PhysicsScene::box(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool trigger) {
  return withCollider<BoxCollider>(rt, name, at, trigger, [&](BoxCollider& c) { c.size = size; });
}

SceneObject& PhysicsScene::sphere(const std::string& name, const glm::vec3& at, float radius, bool trigger) {
  return withCollider<SphereCollider>(rt, name, at, trigger, [&](SphereCollider& c) { c.radius = radius; });
}

SceneObject& PhysicsScene::ball(const std::string& name, const glm::vec3& at, float radius, float mass, bool gravity) {
  return withCollider<SphereCollider>(rt, name, at, false, [&](SphereCollider& c) {
    c.radius = radius;
    auto& b = c.object().addComponent<RigidBody>();
    b.mass = mass;
    b.useGravity = gravity;
  });
}

SceneObject& PhysicsScene::recorded(SceneObject& o) {
  auto& r = o.addComponent<ContactRecorder>();
  // Both pointers lead into this PhysicsScene, so it must stay where it is while the recorder
  // lives.
  r.journal = &journal;
  r.steps = &stepCount;
  return o;
}

void PhysicsScene::steps(int n) {
  for (int i = 0; i < n; ++i) {
    ++stepCount;
    rt.frame(0.02);
  }
}

std::vector<std::string> PhysicsScene::calls() const {
  std::vector<std::string> out;
  // Cuts at the last '@', so one inside an object's name does no harm.
  for (const auto& e : journal) out.push_back(e.substr(0, e.rfind('@')));
  return out;
}

}  // namespace sky::test
