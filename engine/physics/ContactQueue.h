#pragma once
// Trigger and collision contacts on their way to the components. Physics pushes what each
// step found; tests and scenarios inject contacts the same way. The runtime delivers the queue
// in the fixed step, after the physics step, in the order pushed: both parties' components are
// told, each with the other party's collider. At time scale 0 there are no fixed steps, so
// queued contacts wait.
#include <vector>

#include "engine/core/Ref.h"

namespace sky {

class Collider;
class Runtime;
class SceneObject;

enum class ContactKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

class ContactQueue {
 public:
  void push(ContactKind kind, Collider& a, Collider& b);
  void deliver(Runtime& runtime);
  std::size_t size() const { return queue_.size(); }

 private:
  struct Contact {
    ContactKind kind;
    Ref<Collider> a;
    Ref<Collider> b;
  };
  void tell(Runtime& runtime, ContactKind kind, SceneObject& to, Collider& other);

  std::vector<Contact> queue_;
  std::vector<Contact> delivering_;
  std::vector<Ref<Component>> targets_;
};

}  // namespace sky
