// What a fixed step costs with many trigger volumes: 1,000 trigger boxes on a grid, crossed by
// moving spheres on dynamic bodies that wrap round by code moves (teleports), as game code
// would. Every box and sphere has a component that counts the contact calls it gets.
//
// Each iteration is one frame of 0.02 s, so exactly one fixed step: the physics step, the
// contact delivery and the per-frame walk of the 1,100 components. Counters:
//   contact_calls      contact calls delivered to components, per second of measured time
//   calls_per_step     the same, per fixed step
// The 0-sphere run is the cost of 1,000 idle trigger volumes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/BulletPhysics.h"

namespace {

using namespace sky;

std::int64_t gContactCalls = 0;

class ContactCounter : public Component {
  SKY_COMPONENT(ContactCounter)
 public:
  void onTriggerEnter(Collider&) override { ++gContactCalls; }
  void onTriggerStay(Collider&) override { ++gContactCalls; }
  void onTriggerExit(Collider&) override { ++gContactCalls; }
  void onCollisionEnter(Collider&) override { ++gContactCalls; }
};

// Keeps a sphere inside the field: off its far end, it is put back at the start.
class WrapAround : public Component {
  SKY_COMPONENT(WrapAround)
 public:
  float length = 100.0f;
  void fixedUpdate() override {
    const glm::vec3 p = transform().position();
    if (p.x > length) transform().setPosition({p.x - length - 2.0f, p.y, p.z});
  }
};

}  // namespace

SKY_DESCRIBE(ContactCounter, d) { (void)d; }
SKY_DESCRIBE(WrapAround, d) { SKY_FIELD(d, length); }

namespace {

constexpr int kColumns = 50;  // boxes along x, 2 apart
constexpr int kRows = 20;     // along z, 2 apart

void build(Runtime& rt, int spheres) {
  Scene& scene = rt.scene();
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col) {
      auto box = scene.createDetached("Box" + std::to_string(row) + "_" + std::to_string(col));
      box->transform().setPosition({static_cast<float>(col) * 2.0f, 0.0f, static_cast<float>(row) * 2.0f});
      auto& c = box->addComponent<BoxCollider>();
      c.isTrigger = true;
      box->addComponent<ContactCounter>();
      scene.attach(std::move(box));
    }
  for (int i = 0; i < spheres; ++i) {
    auto ball = scene.createDetached("Sphere" + std::to_string(i));
    const float x = static_cast<float>((i / kRows) * 20 + (i % 7));
    ball->transform().setPosition({x, 0.0f, static_cast<float>(i % kRows) * 2.0f});
    ball->addComponent<SphereCollider>().radius = 0.4f;
    auto& body = ball->addComponent<RigidBody>();
    body.useGravity = false;
    body.velocity = {5.0f + static_cast<float>(i % 5), 0.0f, 0.0f};
    ball->addComponent<ContactCounter>();
    ball->addComponent<WrapAround>();
    scene.attach(std::move(ball));
  }
}

void TriggerBoxesCrossedBySpheres(benchmark::State& state) {
  Runtime rt;
  rt.log().setEcho(false);
  rt.setPhysics(makeBulletPhysics(rt));
  build(rt, static_cast<int>(state.range(0)));
  rt.runFrames(50, 0.02);  // past the first enters

  gContactCalls = 0;
  for (auto _ : state) rt.frame(0.02);
  state.counters["contact_calls"] = benchmark::Counter(static_cast<double>(gContactCalls), benchmark::Counter::kIsRate);
  state.counters["calls_per_step"] =
      benchmark::Counter(static_cast<double>(gContactCalls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(TriggerBoxesCrossedBySpheres)->Arg(100)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
