#include "tests/engine/physics/PhysicsScene.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/bullet/BulletPhysics.h"

namespace sky::test {

SKY_DESCRIBE(ContactRecorder, d) { (void)d; }

void ContactRecorder::note(const char* what, Collider& other) {
  if (journal)
    journal->push_back(object().name() + "." + what + ":" + other.object().name() + "@" +
                       std::to_string(steps ? *steps : 0));
}

PhysicsScene::PhysicsScene() {
  rt.log().setEcho(false);
  rt.setPhysics(makeBulletPhysics(rt));
}

SceneObject& PhysicsScene::box(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool trigger) {
  auto o = rt.scene().createDetached(name);
  o->transform().setPosition(at);
  auto& c = o->addComponent<BoxCollider>();
  c.size = size;
  c.isTrigger = trigger;
  return rt.scene().attach(std::move(o));
}

SceneObject& PhysicsScene::sphere(const std::string& name, const glm::vec3& at, float radius, bool trigger) {
  auto o = rt.scene().createDetached(name);
  o->transform().setPosition(at);
  auto& c = o->addComponent<SphereCollider>();
  c.radius = radius;
  c.isTrigger = trigger;
  return rt.scene().attach(std::move(o));
}

SceneObject& PhysicsScene::ball(const std::string& name, const glm::vec3& at, float radius, float mass, bool gravity) {
  auto o = rt.scene().createDetached(name);
  o->transform().setPosition(at);
  o->addComponent<SphereCollider>().radius = radius;
  auto& b = o->addComponent<RigidBody>();
  b.mass = mass;
  b.useGravity = gravity;
  return rt.scene().attach(std::move(o));
}

SceneObject& PhysicsScene::recorded(SceneObject& o) {
  auto& r = o.addComponent<ContactRecorder>();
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
  for (const auto& e : journal) out.push_back(e.substr(0, e.rfind('@')));
  return out;
}

}  // namespace sky::test
