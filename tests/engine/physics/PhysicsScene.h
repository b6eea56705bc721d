#pragma once
// A runtime on the Bullet world with a few builders for physics tests, and a component that
// journals the contact calls it gets ("Ball.enter:Pad@3": object, call, other object, fixed
// step).
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/RigidBody.h"

namespace sky::test {

class ContactRecorder : public Component {
  SKY_COMPONENT(ContactRecorder)
 public:
  std::vector<std::string>* journal = nullptr;
  int* steps = nullptr;

  void onTriggerEnter(Collider& other) override { note("enter", other); }
  void onTriggerStay(Collider& other) override { note("stay", other); }
  void onTriggerExit(Collider& other) override { note("exit", other); }
  void onCollisionEnter(Collider& other) override { note("hit", other); }

 private:
  void note(const char* what, Collider& other);
};

struct PhysicsScene {
  PhysicsScene();

  SceneObject& box(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool trigger = false);
  SceneObject& sphere(const std::string& name, const glm::vec3& at, float radius, bool trigger = false);
  // A sphere on a dynamic body.
  SceneObject& ball(const std::string& name, const glm::vec3& at, float radius = 0.5f, float mass = 1.0f,
                    bool gravity = true);
  // Puts a recorder on the object.
  SceneObject& recorded(SceneObject& o);
  // Runs fixed steps of 0.02 s, one a frame.
  void steps(int n);
  // Journal entries without the step ("Ball.enter:Pad").
  std::vector<std::string> calls() const;

  std::vector<std::string> journal;  // outlives the runtime, which may still report into it
  int stepCount = 0;
  Runtime rt;
};

}  // namespace sky::test
