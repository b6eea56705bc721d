#pragma once
// A component for loader, button and scenario tests: a field of every kind the descriptions
// know, handlers of every argument kind that log what they got, and a note of what its fields
// held when it woke up.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/BoxCollider.h"

namespace sky::test {

class FieldSample : public Component {
  SKY_COMPONENT(FieldSample)
 public:
  bool flag = false;
  std::int32_t count = 0;
  float speed = 0.0f;
  std::string label;
  std::string shape = "cube";  // cube or ball
  glm::vec2 size2{0.0f};
  glm::vec3 offset{0.0f};
  glm::vec4 colour{0.0f};
  std::vector<std::string> words;
  std::vector<float> weights;
  std::vector<std::int32_t> prices;
  ObjectRef target;
  std::vector<ObjectRef> targets;
  Ref<BoxCollider> box;
  std::vector<Ref<Collider>> colliders;
  TemplateRef spawn;
  std::vector<TemplateRef> spawns;

  // As seen by awake.
  bool woke = false;
  bool targetSetAtAwake = false;
  std::string labelAtAwake;

  void awake() override;
  void onTriggerEnter(Collider& other) override;

  void ping();
  void take(std::int32_t n);
  void scale(float f);
  void toggle(bool b);
  void say(std::string text);
  void reportAxis(std::string name);
  void reportButton(std::string name);
};

}  // namespace sky::test
