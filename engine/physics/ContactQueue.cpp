#include "engine/physics/ContactQueue.h"

#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace sky {

void ContactQueue::push(ContactKind kind, Collider& a, Collider& b) {
  queue_.push_back({kind, a.refAs<Collider>(), b.refAs<Collider>()});
}

void ContactQueue::deliver(Runtime& runtime) {
  // Handlers may push more contacts (or move things); those wait for the next step.
  delivering_.swap(queue_);
  for (auto& c : delivering_) {
    Collider* a = c.a.get();
    Collider* b = c.b.get();
    if (!a || !b) continue;
    tell(runtime, c.kind, a->object(), *b);
    // The first handler may have destroyed or deactivated either party.
    a = c.a.get();
    b = c.b.get();
    if (!a || !b) continue;
    tell(runtime, c.kind, b->object(), *a);
  }
  delivering_.clear();
}

void ContactQueue::tell(Runtime& runtime, ContactKind kind, SceneObject& to, Collider& other) {
  // A snapshot: a handler may add components to the object.
  targets_.clear();
  for (const auto& comp : to.components())
    if (kind != ContactKind::TriggerStay || (comp->type().calls() & calls::TriggerStay)) targets_.push_back(comp->ref());
  for (const auto& t : targets_) {
    Component* comp = t.get();
    // Exit still reaches a component whose object was just deactivated: that is how the
    // contact ends. Everything else needs the component active and enabled.
    if (!comp || comp->destroyed()) continue;
    if (kind != ContactKind::TriggerExit && !comp->isActiveAndEnabled()) continue;
    switch (kind) {
      case ContactKind::TriggerEnter: runtime.guarded(*comp, "onTriggerEnter", [&] { comp->onTriggerEnter(other); }); break;
      case ContactKind::TriggerStay: runtime.guarded(*comp, "onTriggerStay", [&] { comp->onTriggerStay(other); }); break;
      case ContactKind::TriggerExit: runtime.guarded(*comp, "onTriggerExit", [&] { comp->onTriggerExit(other); }); break;
      case ContactKind::CollisionEnter:
        runtime.guarded(*comp, "onCollisionEnter", [&] { comp->onCollisionEnter(other); });
        break;
    }
  }
}

}  // namespace sky
