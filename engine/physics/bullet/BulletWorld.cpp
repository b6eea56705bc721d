/*
 * Runs the game's physics on Bullet and keeps Bullet's objects matched to the scene. Enabling and
 * moving only mark what changed; settle() does the building and placing, and step() and the
 * queries call it before they touch Bullet's world. A collider becomes either a Part with a Bullet
 * object of its own (static ones and triggers) or a child shape in the compound of the Body it
 * belongs to. After a step, poses and velocities go back to the scene and the pairs found go to
 * the tracker, which pushes the contact calls.
 */
#include "engine/physics/bullet/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactQueue.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/BulletPhysics.h"

namespace sky {

namespace {

const btVector3 kGravity(0.0f, -9.81f, 0.0f);

using Member = BulletWorld::Member;
using Part = BulletWorld::Part;
using Body = BulletWorld::Body;

// User pointers are stored as Member*, so they must be read back as Member* before a cast down to
// Part or Body.
const Member* memberOf(const btCollisionObject* o) { return static_cast<const Member*>(o->getUserPointer()); }

// Static colliders moved by code and trigger volumes sleep as far as Bullet knows (so it does
// not refresh their bounds every step); they must still be tested against each other.
// Pairs with a trigger volume skip Bullet's contact generation (which works out penetration
// depths, costly for a body deep inside a volume): they are only listed here, and the world
// tests them for touching after the step.
class Dispatcher : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) { setNearCallback(&near); }
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return a->checkCollideWith(b) && b->checkCollideWith(a);
  }
  // Filled while Bullet goes through a step's pairs and emptied by collectContacts(). The pointers
  // are plain, so no Bullet object may be destroyed between the two.
  std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> triggerPairs;

 private:
  static void near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->hasContactResponse() && b->hasContactResponse())
      defaultNearCallback(pair, dispatcher, info);
    else if (dispatcher.needsCollision(a, b))
      static_cast<Dispatcher&>(dispatcher).triggerPairs.emplace_back(a, b);
  }
};

// Whether two convex shapes touch: GJK on their cores (no penetration depth needed), then
// their margins, which Bullet keeps as a rounding around each core.
bool touching(const btConvexShape* s0, const btTransform& t0, const btConvexShape* s1, const btTransform& t1) {
  btGjkEpaSolver2::sResults r;
  // False when the cores overlap (or GJK gives up, which it does on shapes in contact).
  if (!btGjkEpaSolver2::Distance(s0, t0, s1, t1, t1.getOrigin() - t0.getOrigin(), r)) return true;
  // A sphere's core is a point and its margin the radius: with radii 1 and 0.5, centres 1.4 apart
  // touch, since 1.4 <= 1.5.
  return r.distance <= s0->getMargin() + s1->getMargin();
}

// Each collider a Bullet object holds, with its own (convex) shape and where that is in the
// world. The shape comes from the part, not from Bullet's object, so no cast is needed.
template <class F>
void forEachPart(const btCollisionObject* o, F&& f) {
  auto* m = static_cast<Member*>(o->getUserPointer());
  if (!m) return;
  if (m->kind == Member::Kind::Part) {
    auto& p = *static_cast<Part*>(m);
    if (p.shape) f(p, p.shape.get(), o->getWorldTransform());
    return;
  }
  auto* b = static_cast<Body*>(m);
  for (std::size_t i = 0; i < b->parts.size(); ++i) {
    Part* p = b->parts[i];
    if (!p || !p->shape) continue;
    // Child transforms are relative to the body, so the body's pose is applied on the left.
    f(*p, p->shape.get(), o->getWorldTransform() * b->shape->getChildTransform(static_cast<int>(i)));
  }
}

// Decides which pairs Bullet looks at. The colliders of one body, or of one object without a body,
// share an owner and never pair. Of the rest, a pair needs a trigger or a dynamic side, so two
// static colliders, or a static and a kinematic one, are dropped early unless one is a trigger.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Member* a = memberOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Member* b = memberOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b || a->owner == b->owner) return false;
    return a->trigger || b->trigger || a->dynamic || b->dynamic;
  }
};

// With upTo, that object and everything above it are left out. For versions child 3, body 5 and
// root 2 the full stamp of the child is 10, but up to the body it is 3 and stays 3 when only the
// body moves.
std::uint64_t stampOf(const SceneObject* o, const SceneObject* upTo = nullptr) {
  // Versions only grow, so the sum over the chain changes whenever any link moved.
  std::uint64_t sum = 0;
  for (; o && o != upTo; o = o->parent()) sum += o->transform().version();
  return sum;
}

// Scale is left out of both frames: it goes into the shape's size instead, and worldCentre()
// already has it applied.
btTransform frameOf(const SceneObject& o) { return btTransform(toBt(o.transform().rotation()), toBt(o.transform().position())); }
btTransform poseOf(const Collider& c) { return btTransform(toBt(c.transform().rotation()), toBt(c.worldCentre())); }

// A compound answers with its rigid body's object, so `ignore` takes or leaves a whole compound.
const SceneObject* objectOf(const Member* m) {
  if (m->kind == Member::Kind::Part) return &static_cast<const Part*>(m)->collider->object();
  return &static_cast<const Body*>(m)->rigidBody->object();
}

bool isUnder(const SceneObject* o, const SceneObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// Queries for characters and ground checks: solid colliders only, none under `ignore`.
bool solidAndNotIgnored(const btBroadphaseProxy* proxy, const SceneObject* ignore) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const Member* m = memberOf(o);
  // No contact response marks a trigger volume, which these queries pass through.
  if (!m || !o->hasContactResponse()) return false;
  return !ignore || !isUnder(objectOf(m), ignore);
}

// For a compound Bullet puts the child's index into m_triangleIndex; -1 means that no child was
// named.
int childIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

struct RayCallback : btCollisionWorld::RayResultCallback {
  explicit RayCallback(const SceneObject* ignoreBelow) : ignore(ignoreBelow) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return solidAndNotIgnored(proxy, ignore); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Lowering this fraction makes Bullet drop whatever lies farther, so the last hit stored is
    // the nearest.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    child = childIndex(r.m_localShapeInfo);
    // A normal given in the object's own space is turned by the basis alone, since a direction has
    // no position.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  const SceneObject* ignore;
  int child = -1;
  btVector3 normal;
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const SceneObject* ignoreBelow, const btVector3& direction) : ignore(ignoreBelow), dir(direction) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return solidAndNotIgnored(proxy, ignore); }
  // A rejected surface returns the old fraction, which keeps the search open for surfaces behind
  // it. dir must be a unit vector for the limit below to hold: a surface counts only when the
  // sweep heads into it by more than 0.001 of its length.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A surface the capsule moves along or away from does not stop it.
    if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    object = r.m_hitCollisionObject;
    child = childIndex(r.m_localShapeInfo);
    normal = n;
    point = r.m_hitPointLocal;  // in world space for sweeps
    return r.m_hitFraction;
  }
  const SceneObject* ignore;
  btVector3 dir;
  const btCollisionObject* object = nullptr;
  int child = -1;
  btVector3 normal;
  btVector3 point;
};

// Calls back with the other party (and its compound child) of every point of a contact test.
struct ContactCallback : btCollisionWorld::ContactResultCallback {
  using Found = std::function<void(const btManifoldPoint&, const btCollisionObject*, int, bool queryIsA)>;
  ContactCallback(const btCollisionObject* q, const SceneObject* ignoreBelow, bool solidOnly, Found f)
      : query(q), ignore(ignoreBelow), solid(solidOnly), found(std::move(f)) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (solid) return solidAndNotIgnored(proxy, ignore);
    // Without solidOnly, triggers count too and `ignore` is not looked at, which is what
    // overlapSphere() needs.
    return memberOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet may put the query on either side. The callback is told which, because the contact
    // normal's direction depends on it.
    const bool queryIsA = w0->getCollisionObject() == query;
    found(cp, queryIsA ? w1->getCollisionObject() : w0->getCollisionObject(), queryIsA ? index1 : index0, queryIsA);
    return 0;
  }
  const btCollisionObject* query;
  const SceneObject* ignore;
  bool solid;
  Found found;
};

std::unique_ptr<btCapsuleShape> capsuleShape(const UprightCapsule& c) {
  const float r = std::max(c.radius, kMinShapeSize);
  // Height 1.8 with radius 0.3 gives a straight part of 1.2; a height below the two caps gives 0,
  // which leaves a sphere.
  return std::make_unique<btCapsuleShape>(r, std::max(c.height - 2.0f * r, 0.0f));
}

// Bullet's default pools hold 4096 contact manifolds and collision algorithms, cleared page by
// page at start-up (a few megabytes, most of a headless start's time); a level of this game
// keeps far fewer pairs touching at once, and past the pool Bullet takes from the heap.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

// Bullet's world keeps plain pointers to the dispatcher, broadphase, solver and configuration, so
// these must exist before it and outlive it. The filter and the settings below have to be in place
// before the scene is taken in.
BulletWorld::BulletWorld(Runtime& runtime)
    : runtime_(runtime),
      config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<Dispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      filter_(std::make_unique<PairFilter>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                      config_.get())) {
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(kGravity);
  // Bounds of what sleeps are refreshed where code moves it, not every step.
  world_->setForceUpdateAllAabbs(false);

  // Take in what is already live, in scene order, from a world this one replaces too.
  std::function<void(SceneObject&)> adopt = [&](SceneObject& o) {
    for (const auto& c : o.components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* b = dynamic_cast<RigidBody*>(c.get())) {
        // A handle left by another world would make bodyEnabled() return at once, so it is cleared
        // first. The same goes for the collider below.
        b->backendData = nullptr;
        bodyEnabled(*b);
      }
      if (auto* col = dynamic_cast<Collider*>(c.get())) {
        col->backendData = nullptr;
        colliderEnabled(*col);
      }
    }
    // Parents come before children, and the order of this walk gives the serials, so it also sets
    // the order of contact calls.
    for (const auto& child : o.children()) adopt(*child);
  };
  for (const auto& root : runtime.scene().roots()) adopt(*root);
}

BulletWorld::~BulletWorld() {
  for (auto& p : parts_) {
    if (p->object) world_->removeCollisionObject(p->object.get());
    // Cleared only when it is this world's own handle: a world that replaced this one may already
    // have stored another.
    if (p->collider->backendData == p.get()) p->collider->backendData = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->body) world_->removeRigidBody(b->body.get());
    if (b->rigidBody->backendData == b.get()) b->rigidBody->backendData = nullptr;
  }
}

std::unique_ptr<PhysicsSystem> makeBulletPhysics(Runtime& runtime) { return std::make_unique<BulletWorld>(runtime); }

// --- colliders and bodies coming and going ---

void BulletWorld::colliderEnabled(Collider& c) {
  // A collider already taken in must not get a second Part.
  if (c.backendData) return;
  auto p = std::make_unique<Part>();
  p->kind = Member::Kind::Part;
  p->collider = &c;
  // The tracker and overlapSphere() sort by this number, so it must keep growing and is not reused
  // after a disable.
  p->serial = ++nextSerial_;
  c.backendData = p.get();
  parts_.push_back(std::move(p));
  // Only noted here. The owning body is looked up by settleStructure(), so it does not matter
  // whether a collider or its rigid body is enabled first.
  structureDirty_ = true;
  if (std::string problem = fieldProblem(c); !problem.empty())
    runtime_.log().note("warning: " + c.describe() + ": " + problem);
}

void BulletWorld::colliderDisabled(Collider& c) {
  auto* p = static_cast<Part*>(c.backendData);
  if (!p) return;
  tracker_.forget(c, runtime_.contacts());
  if (p->inCompound && p->body) {
    // The compound still holds the shape until it is rebuilt.
    std::replace(p->body->parts.begin(), p->body->parts.end(), p, static_cast<Part*>(nullptr));
    // The null slot left above keeps the other parts at their child index until the rebuild.
    p->body->stale = true;
    retired_.push_back(std::move(p->shape));
  } else {
    removeStandalone(*p);
  }
  c.backendData = nullptr;
  // This frees the Part, so p must not be used after it.
  parts_.erase(std::find_if(parts_.begin(), parts_.end(), [p](const auto& q) { return q.get() == p; }));
  structureDirty_ = true;
}

void BulletWorld::bodyEnabled(RigidBody& rb) {
  if (rb.backendData) return;
  auto b = std::make_unique<Body>();
  b->kind = Member::Kind::Body;
  b->rigidBody = &rb;
  rb.backendData = b.get();
  bodies_.push_back(std::move(b));
  structureDirty_ = true;
}

void BulletWorld::bodyDisabled(RigidBody& rb) {
  auto* b = static_cast<Body*>(rb.backendData);
  if (!b) return;
  // Comes first, because it also detaches the parts that still point at this Body.
  removeBody(*b);
  rb.backendData = nullptr;
  bodies_.erase(std::find_if(bodies_.begin(), bodies_.end(), [b](const auto& q) { return q.get() == b; }));
  structureDirty_ = true;
}

// Stays cheap because many objects may move in a frame; settlePoses() later finds out from the
// stamps which of them did.
void BulletWorld::transformChanged(SceneObject&) { posesDirty_ = true; }

BulletWorld::Body* BulletWorld::registeredBody(const Collider& c) const {
  RigidBody* rb = c.attachedBody();
  // A rigid body that is not enabled has no handle, so its colliders count as static.
  return rb ? static_cast<Body*>(rb->backendData) : nullptr;
}

// The order matters: Bullet's world lets go of the object before it is freed, and the object goes
// before the shape it points to. Calling it for a part with neither does nothing.
void BulletWorld::removeStandalone(Part& p) {
  if (p.object) world_->removeCollisionObject(p.object.get());
  p.object.reset();
  p.shape.reset();
}

void BulletWorld::removeBody(Body& b) {
  if (b.body) world_->removeRigidBody(b.body.get());
  b.body.reset();
  b.shape.reset();
  for (auto& p : parts_) {
    if (p->body != &b) continue;
    if (p->inCompound) retired_.push_back(std::move(p->shape));
    // With no body and no compound the part would look settled already; stale is what makes
    // settleStructure() build it anew.
    p->body = nullptr;
    p->inCompound = false;
    p->stale = true;  // a static collider from now on
  }
}

// --- settling the world to the scene ---

void BulletWorld::settle() {
  // One visit a body: a body that turned kinematic or back is rebuilt, the others take their
  // new gravity and mass at once (a body built or rebuilt below reads them itself).
  for (auto& b : bodies_) {
    if (b->body && b->rigidBody->isKinematic != b->kinematic) {
      b->stale = true;
      structureDirty_ = true;
    } else {
      settleBodySettings(*b);
    }
  }
  // Structure comes first, since settlePoses() moves Bullet objects that must have been built by
  // then.
  if (structureDirty_) settleStructure();
  if (posesDirty_) settlePoses();
}

// Works in two passes. The first gives each part its body and builds the standalone ones; the
// second builds each stale body once, when its list of parts is complete. A part that changes
// bodies marks both the old and the new one stale.
void BulletWorld::settleStructure() {
  structureDirty_ = false;
  for (auto& part : parts_) {
    Part& p = *part;
    Body* want = registeredBody(*p.collider);
    // Contact response is a flag of a whole Bullet object, so a trigger below a body keeps an
    // object of its own instead of joining the compound.
    const bool compound = want && !p.collider->isTrigger;
    if (!p.stale && want == p.body && compound == p.inCompound) continue;
    if (p.inCompound && p.body) {
      p.body->stale = true;
      retired_.push_back(std::move(p.shape));
    } else {
      removeStandalone(p);
    }
    p.body = want;
    p.inCompound = compound;
    p.stale = false;
    if (compound)
      want->stale = true;
    else
      buildStandalone(p);
  }
  for (auto& b : bodies_)
    if (b->stale) buildBody(*b);
  // The compounds that pointed at these shapes are rebuilt or gone by now, so the shapes can be
  // freed.
  retired_.clear();
}

void BulletWorld::buildStandalone(Part& p) {
  const Collider& c = *p.collider;
  // A trigger below a body takes that body as its owner, so PairFilter keeps it from reporting the
  // body's own colliders.
  p.owner = p.body ? static_cast<const void*>(p.body) : static_cast<const void*>(&c.object());
  p.trigger = c.isTrigger;
  p.dynamic = false;
  p.child = -1;
  p.params = shapeParamsOf(c);
  p.shape = makeShape(p.params);
  p.object = std::make_unique<btCollisionObject>();
  p.object->setCollisionShape(p.shape.get());
  p.object->setWorldTransform(poseOf(c));
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  p.object->setCollisionFlags(flags);
  p.object->setUserPointer(static_cast<Member*>(&p));
  world_->addCollisionObject(p.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  p.object->forceActivationState(ISLAND_SLEEPING);
  // Marks the pose just used, so settlePoses() leaves the object alone until something on its
  // chain changes.
  p.stamp = stampOf(&c.object());
}

float BulletWorld::checkedMass(const RigidBody& rb) {
  // A kinematic body's mass passes unchecked because buildBody() gives Bullet 0 for it. NaN fails
  // the comparison and infinity fails isfinite(), so both end as 1.
  if (rb.isKinematic || (rb.mass > 0.0f && std::isfinite(rb.mass))) return rb.mass;
  runtime_.log().note("warning: " + rb.describe() + ": mass " + std::to_string(rb.mass) +
                      " must be above 0; using 1");
  return 1.0f;
}

void BulletWorld::buildBody(Body& b) {
  const RigidBody& rb = *b.rigidBody;
  const SceneObject& o = rb.object();
  if (b.body) world_->removeRigidBody(b.body.get());
  // Read before the old body is freed: no field of the component holds the spin, so without this a
  // rebuild would stop a turning body.
  const btVector3 spin = b.body ? b.body->getAngularVelocity() : btVector3(0, 0, 0);
  b.body.reset();
  b.shape.reset();

  b.kinematic = rb.isKinematic;
  b.gravity = rb.useGravity;
  // The raw field is kept beside the checked mass. A mass of -2, used as 1, then still equals the
  // field at the next settle and is not warned about again.
  b.massField = rb.mass;
  b.mass = checkedMass(rb);
  b.owner = &b;
  b.trigger = false;
  b.dynamic = !b.kinematic;

  b.parts.clear();
  for (auto& p : parts_)
    if (p->body == &b && p->inCompound) b.parts.push_back(p.get());
  const btTransform frame = frameOf(o);
  b.shape = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
  for (std::size_t i = 0; i < b.parts.size(); ++i) {
    Part& p = *b.parts[i];
    p.owner = &b;
    p.trigger = false;
    p.dynamic = b.dynamic;
    p.params = shapeParamsOf(*p.collider);
    p.shape = makeShape(p.params);
    // The child index equals the slot in b.parts; partOf() and forEachPart() rely on the two
    // staying equal.
    p.child = static_cast<int>(i);
    p.stamp = stampOf(&p.collider->object(), &o);
    b.shape->addChildShape(frame.inverseTimes(poseOf(*p.collider)), p.shape.get());
  }

  const float mass = b.kinematic ? 0.0f : b.mass;
  btVector3 inertia(0, 0, 0);
  // With no parts there is nothing to take inertia from. It then stays zero, and Bullet lets no
  // torque turn the body.
  if (mass > 0.0f && !b.parts.empty()) b.shape->calculateLocalInertia(mass, inertia);
  // There is no motion state: settlePoses() sets the pose and writeBack() reads it, both directly
  // on the body.
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
  info.m_startWorldTransform = frame;
  b.body = std::make_unique<btRigidBody>(info);
  if (b.kinematic) {
    // Not static: Bullet then works out the kinematic body's velocity from its moves.
    b.body->setCollisionFlags((b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  b.body->setUserPointer(static_cast<Member*>(&b));
  // Each body carries its own gravity so that useGravity can switch it off; the flag stops the
  // world from writing its gravity over it.
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // A sleeping body would not act on the velocity that step() writes into it, and nothing here
  // wakes one.
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  b.body->setGravity(b.gravity ? kGravity : btVector3(0, 0, 0));
  if (!b.kinematic) {
    b.body->setLinearVelocity(toBt(rb.velocity));
    // Together with the velocity field this lets a rebuilt body go on moving as before.
    b.body->setAngularVelocity(spin);
  }
  b.stamp = stampOf(&o);
  b.stale = false;
}

void BulletWorld::settleBodySettings(Body& b) {
  const RigidBody& rb = *b.rigidBody;
  // A body not built yet gets its settings in buildBody(), and a kinematic one uses neither
  // gravity nor mass.
  if (!b.body || b.kinematic) return;
  if (rb.useGravity != b.gravity) {
    b.gravity = rb.useGravity;
    b.body->setGravity(b.gravity ? kGravity : btVector3(0, 0, 0));
  }
  if (rb.mass != b.massField) {
    b.massField = rb.mass;
    b.mass = checkedMass(rb);
    btVector3 inertia(0, 0, 0);
    if (!b.parts.empty()) b.shape->calculateLocalInertia(b.mass, inertia);
    b.body->setMassProps(b.mass, inertia);
    // setMassProps() sets only the inertia in the body's own axes; the world-space tensor has to
    // be brought up to date too.
    b.body->updateInertiaTensor();
  }
}

void BulletWorld::settlePoses() {
  posesDirty_ = false;
  for (auto& part : parts_) {
    Part& p = *part;
    // Parts inside a compound have no object of their own and are handled with their body below.
    if (!p.object) continue;
    const std::uint64_t stamp = stampOf(&p.collider->object());
    if (stamp == p.stamp) continue;
    p.stamp = stamp;
    if (shapeParamsOf(*p.collider) != p.params) {
      // Rescaled: a new shape.
      removeStandalone(p);
      buildStandalone(p);
      continue;
    }
    p.object->setWorldTransform(poseOf(*p.collider));
    world_->updateSingleAabb(p.object.get());
  }
  for (auto& body : bodies_) {
    Body& b = *body;
    if (!b.body) continue;
    const SceneObject& o = b.rigidBody->object();
    const std::uint64_t stamp = stampOf(&o);
    const bool moved = stamp != b.stamp;
    const btTransform frame = frameOf(o);
    if (moved) {
      // Moved by code: a teleport. A kinematic body keeps its last pose as the one it came
      // from, so it pushes what it sweeps through.
      b.stamp = stamp;
      b.body->setWorldTransform(frame);
      if (!b.kinematic) b.body->setInterpolationWorldTransform(frame);
    }
    bool reshaped = false;
    for (Part* p : b.parts) {
      if (!p) continue;
      const std::uint64_t rel = stampOf(&p->collider->object(), &o);
      // A moved body checks all its children, because `rel` leaves the body's own object out. If
      // that object's scale goes from 1 to 2, a child offset by 1 belongs at 2 and needs a new
      // size, yet its `rel` is the same.
      if (!moved && rel == p->stamp) continue;
      p->stamp = rel;
      if (shapeParamsOf(*p->collider) != p->params) {
        // A resized child needs a new shape, so the whole compound is rebuilt at the end of this
        // method.
        b.stale = true;
        structureDirty_ = true;
      } else {
        // The false puts off the bounds work, which is done once for all children below.
        b.shape->updateChildTransform(p->child, frame.inverseTimes(poseOf(*p->collider)), false);
        reshaped = true;
      }
    }
    if (reshaped) b.shape->recalculateLocalAabb();
    if (moved || reshaped) world_->updateSingleAabb(b.body.get());
  }
  // Set above only by a resized compound child. Building it now means the step or query that asked
  // for settling already sees the new size.
  if (structureDirty_) settleStructure();
}

// --- the step ---

void BulletWorld::step(float dt) {
  // Settling comes first so that bodies exist and stand where code put them. The velocity fields
  // go in next, because code or addForce() may have changed them since the last writeBack().
  settle();
  for (auto& b : bodies_)
    if (b->body && !b->kinematic) b->body->setLinearVelocity(toBt(b->rigidBody->velocity));
  // One step of exactly dt: the runtime already runs a fixed step.
  world_->stepSimulation(dt, 0);
  writeBack();
  collectContacts();
  tracker_.endStep(runtime_.contacts());
}

void BulletWorld::writeBack() {
  for (auto& body : bodies_) {
    Body& b = *body;
    if (!b.body || b.kinematic) continue;
    const btTransform& t = b.body->getWorldTransform();
    Transform& tr = b.rigidBody->transform();
    tr.setPositionAndRotation(toGlm(t.getOrigin()), toGlm(t.getRotation()));
    b.rigidBody->velocity = toGlm(b.body->getLinearVelocity());
    // Writing the pose raised the transform's version. Without a fresh stamp the next settle would
    // take the body's own motion for a teleport by code.
    b.stamp = stampOf(&b.rigidBody->object());
  }
}

BulletWorld::Part* BulletWorld::partOf(const btCollisionObject* object, int child) {
  auto* m = static_cast<Member*>(object->getUserPointer());
  if (!m) return nullptr;
  if (m->kind == Member::Kind::Part) return static_cast<Part*>(m);
  auto* b = static_cast<Body*>(m);
  if (b->parts.empty()) return nullptr;
  // When Bullet names no child, the first slot stands in. The result can be null, so callers test
  // it.
  if (child < 0 || child >= static_cast<int>(b->parts.size())) child = 0;
  return b->parts[static_cast<std::size_t>(child)];
}

void BulletWorld::collectContacts() {
  // Trigger pairs, at the poses the step ended with.
  auto& pairs = static_cast<Dispatcher&>(*dispatcher_).triggerPairs;
  for (const auto& pair : pairs)
    forEachPart(pair.first, [&](Part& a, const btConvexShape* sa, const btTransform& ta) {
      // Each collider of a body is tested on its own: a volume touching two of a body's three
      // colliders reports two pairs.
      forEachPart(pair.second, [&](Part& b, const btConvexShape* sb, const btTransform& tb) {
        if (&a != &b && touching(sa, ta, sb, tb))
          tracker_.found({a.serial, a.collider}, {b.serial, b.collider}, true, true);
      });
    });
  pairs.clear();

  // Solid pairs, from Bullet's contact manifolds.
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    // Points are read one by one because each names its own child shapes, so one manifold between
    // two compounds can hold several collider pairs. Repeats of a pair are merged by the tracker.
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      Part* a = partOf(m->getBody0(), pt.m_index0);
      Part* b = partOf(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b) continue;
      // Bullet also keeps points for shapes that are near but apart. Their distance is above 0,
      // which keeps a pair alive in the tracker without starting a contact.
      tracker_.found({a->serial, a->collider}, {b->serial, b->collider}, false, pt.getDistance() <= 0.0f);
    }
  }
}

// --- queries ---

void BulletWorld::overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& found) {
  // Emptied before the radius test, so a refused query gives an empty list and not the last one.
  // The negated test turns away NaN as well as negative radii; a radius of 0 goes on and is raised
  // to kMinShapeSize.
  found.clear();
  if (!(radius >= 0.0f)) return;
  settle();
  btSphereShape shape(std::max(radius, kMinShapeSize));
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
  // Kept between queries, as `found` is by its caller: no allocation once both have room.
  std::vector<Part*>& hits = overlapHits_;
  hits.clear();
  ContactCallback cb(&query, nullptr, false, [&](const btManifoldPoint& cp, const btCollisionObject* o, int child, bool) {
    if (cp.getDistance() > 0.0f) return;
    if (Part* p = partOf(o, child)) hits.push_back(p);
  });
  world_->contactTest(&query, cb);
  // One collider can give several contact points. Sorting by serial puts its repeats side by side
  // for unique() and gives the order in which colliders were enabled.
  std::sort(hits.begin(), hits.end(), [](const Part* x, const Part* y) { return x->serial < y->serial; });
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  for (Part* p : hits) found.push_back(p->collider);
}

std::optional<RayHit> BulletWorld::raycast(const glm::vec3& from, const glm::vec3& direction, float maxDistance,
                                           const SceneObject* ignore) {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN is refused too; a zero direction would otherwise
  // divide by zero below.
  if (!(maxDistance > 0.0f) || !(len > 0.0f)) return std::nullopt;
  settle();
  // The direction may have any length: (0, -3, 0) with maxDistance 5 ends 5 units below `from`.
  const glm::vec3 to = from + direction / len * maxDistance;
  RayCallback cb(ignore);
  world_->rayTest(toBt(from), toBt(to), cb);
  if (!cb.hasHit()) return std::nullopt;
  Part* p = partOf(cb.m_collisionObject, cb.child);
  if (!p) return std::nullopt;
  const float t = cb.m_closestHitFraction;
  // The fraction covers the whole ray, so 0.25 with maxDistance 8 is a distance of 2.
  return RayHit{p->collider, from + (to - from) * t, glm::normalize(toGlm(cb.normal)), t * maxDistance};
}

std::optional<SweepHit> BulletWorld::sweep(const btConvexShape& shape, const glm::vec3& centre,
                                           const glm::vec3& direction, float maxDistance, const SceneObject* ignore) {
  if (!(maxDistance > 0.0f)) return std::nullopt;
  settle();
  const btTransform from(btQuaternion::getIdentity(), toBt(centre));
  // The direction is not normalised here. It must be a unit vector, or the sweep's length and the
  // distance returned would no longer match.
  const btTransform to(btQuaternion::getIdentity(), toBt(centre + direction * maxDistance));
  SweepCallback cb(ignore, toBt(direction));
  world_->convexSweepTest(&shape, from, to, cb);
  // Stays null when nothing was met, and also when each surface met was one the shape moves along
  // or away from.
  if (!cb.object) return std::nullopt;
  Part* p = partOf(cb.object, cb.child);
  if (!p) return std::nullopt;
  return SweepHit{p->collider, toGlm(cb.point), glm::normalize(toGlm(cb.normal)), cb.m_closestHitFraction * maxDistance};
}

std::optional<SweepHit> BulletWorld::sweepCapsule(const UprightCapsule& capsule, const glm::vec3& direction,
                                                  float maxDistance, const SceneObject* ignore) {
  // The temporary shape lives until the whole expression ends, so it outlasts the sweep.
  return sweep(*capsuleShape(capsule), capsule.centre, direction, maxDistance, ignore);
}

std::optional<SweepHit> BulletWorld::sweepSphere(const glm::vec3& centre, float radius, const glm::vec3& direction,
                                                 float maxDistance, const SceneObject* ignore) {
  const btSphereShape shape(std::max(radius, kMinShapeSize));
  return sweep(shape, centre, direction, maxDistance, ignore);
}

// Answers for a single contact, the deepest, so the capsule may still overlap something else after
// the move.
glm::vec3 BulletWorld::capsulePushOut(const UprightCapsule& capsule, const SceneObject* ignore) {
  settle();
  const auto shape = capsuleShape(capsule);
  btCollisionObject query;
  query.setCollisionShape(shape.get());
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(capsule.centre)));
  // Distances are negative inside an overlap. Starting at 0 leaves out mere touches, and the
  // lowest value is the deepest overlap.
  float deepest = 0.0f;
  glm::vec3 push(0.0f);
  ContactCallback cb(&query, ignore, true, [&](const btManifoldPoint& cp, const btCollisionObject*, int, bool queryIsA) {
    const float d = cp.getDistance();
    if (d >= deepest) return;
    deepest = d;
    // The normal points at A from B.
    const glm::vec3 n = toGlm(cp.m_normalWorldOnB) * (queryIsA ? 1.0f : -1.0f);
    // n points at the capsule whichever side it was on, so d = -0.2 with n pointing up gives a
    // push of 0.2 upward.
    push = n * -d;
  });
  world_->contactTest(&query, cb);
  return push;
}

}  // namespace sky
