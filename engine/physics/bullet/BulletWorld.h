#pragma once
// The physics world on Bullet (see PhysicsSystem.h for the contract).
//
// Each enabled rigid body is one Bullet body; the solid colliders on its object and below ride
// in it as parts of one compound shape. Every other collider (static ones, and every trigger
// volume) is an object of its own that is put where its transform says. Colliders and bodies
// are taken in lazily: enabling and disabling only mark the world, which settles before the
// next step or query, so the order in which an object's components wake up does not matter.
//
// Each step: code moves are carried over (teleports; a transform's version tells), the world
// steps once by the fixed step, dynamic bodies write their pose and velocity back, and the
// contacts Bullet found go through the ContactTracker into the ContactQueue.
//
// Contacts come from Bullet's broad phase and our own exact test, not from ghost objects (whose
// overlap lists are only bounding boxes): every pair whose bounds overlap is tested once a
// step. A pair with a trigger volume touches when GJK finds the two shapes at distance 0 or
// less, at the poses the step ended with; a solid pair touches when a point of Bullet's
// contact manifold for it is at distance 0 or less. Which pairs are tested:
//   - a trigger volume meets everything: solid or trigger, static, kinematic or dynamic;
//   - a solid collider meets a solid one only when at least one of them is on a dynamic body;
//   - colliders of one body, or of one object with no body, never meet each other.
// Dynamic bodies never sleep, so a body resting in a trigger keeps being told it stays.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/bullet/BulletShapes.h"

namespace sky {

class Runtime;

class BulletWorld final : public PhysicsSystem {
 public:
  explicit BulletWorld(Runtime& runtime);
  ~BulletWorld() override;

  void colliderEnabled(Collider& c) override;
  void colliderDisabled(Collider& c) override;
  void bodyEnabled(RigidBody& b) override;
  void bodyDisabled(RigidBody& b) override;
  void transformChanged(SceneObject& object) override;

  void step(float dt) override;

  using PhysicsSystem::overlapSphere;
  void overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& found) override;
  std::optional<RayHit> raycast(const glm::vec3& from, const glm::vec3& direction, float maxDistance,
                                const SceneObject* ignore) override;
  std::optional<SweepHit> sweepCapsule(const UprightCapsule& capsule, const glm::vec3& direction, float maxDistance,
                                       const SceneObject* ignore) override;
  std::optional<SweepHit> sweepSphere(const glm::vec3& centre, float radius, const glm::vec3& direction,
                                      float maxDistance, const SceneObject* ignore) override;
  glm::vec3 capsulePushOut(const UprightCapsule& capsule, const SceneObject* ignore) override;

  // What Bullet objects stand for; the user pointer of each one points at its Member.
  struct Body;
  struct Member {
    enum class Kind { Part, Body } kind;
    const void* owner = nullptr;  // parts with one owner never meet
    bool trigger = false;
    bool dynamic = false;
  };
  struct Part : Member {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;
    Body* body = nullptr;     // the rigid body it moves with, if any
    bool inCompound = false;  // a solid part of that body's shape; else an object of its own
    bool stale = true;        // to be (re)built
    ShapeParams params{};
    std::unique_ptr<btConvexShape> shape;  // convex by type: trigger tests need it
    std::unique_ptr<btCollisionObject> object;
    int child = -1;
    std::uint64_t stamp = 0;
  };
  struct Body : Member {
    RigidBody* rigidBody = nullptr;
    bool stale = true;
    bool kinematic = false;
    bool gravity = true;
    float mass = 1.0f;       // as used (a bad field value is replaced)
    float massField = 1.0f;  // as the field said when last read
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> body;
    std::vector<Part*> parts;  // in compound child order
    std::uint64_t stamp = 0;
  };

  // The part a Bullet object (and compound child index) stands for, or null.
  static Part* partOf(const btCollisionObject* object, int child);

 private:
  // The first solid surface a convex shape meets moving from centre along direction.
  std::optional<SweepHit> sweep(const btConvexShape& shape, const glm::vec3& centre, const glm::vec3& direction,
                                float maxDistance, const SceneObject* ignore);
  // Settles the world to the scene: structure changes first, then code moves.
  void settle();
  void settleStructure();
  void settlePoses();
  void settleBodySettings(Body& b);
  void buildStandalone(Part& p);
  void buildBody(Body& b);
  void removeStandalone(Part& p);
  void removeBody(Body& b);
  Body* registeredBody(const Collider& c) const;
  void writeBack();
  void collectContacts();
  void warnAboutFields(const Collider& c);
  float checkedMass(const RigidBody& b);

  Runtime& runtime_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<std::unique_ptr<Part>> parts_;  // in the order they were enabled
  std::vector<std::unique_ptr<Body>> bodies_;
  // Shapes of parts gone from a compound that is not rebuilt yet.
  std::vector<std::unique_ptr<btCollisionShape>> retired_;
  ContactTracker tracker_;
  std::vector<Part*> overlapHits_;  // overlapSphere's room, reused
  std::uint64_t nextSerial_ = 0;
  bool structureDirty_ = false;
  bool posesDirty_ = true;
};

}  // namespace sky
