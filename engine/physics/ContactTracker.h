#pragma once
// Turns what touches after each physics step into contact calls for the ContactQueue.
//
// A backend reports, during a step, every pair of colliders that is close (found as often as
// it likes), saying whether they really touch and whether either is a trigger; then it ends the
// step. From the difference to the previous step:
//   trigger pairs    enter when they start touching, stay once a step while they touch, exit
//                    when they no longer do;
//   solid pairs      enter when they start touching; the pair lasts while they stay close, so
//                    a body resting on the ground is not told again and again.
// A collider that is disabled (or whose object goes inactive) is forgotten at once: its
// trigger pairs exit. Each party is named by a serial that the backend hands out in the order
// colliders were enabled; one step's calls are pushed sorted by those serials, so they come
// in the same order on every run.
#include <cstdint>
#include <vector>

namespace sky {

class Collider;
class ContactQueue;

struct ContactParty {
  std::uint64_t serial;
  Collider* collider;
};

class ContactTracker {
 public:
  void found(ContactParty a, ContactParty b, bool trigger, bool touching);
  void endStep(ContactQueue& queue);
  void forget(const Collider& c, ContactQueue& queue);
  // Pairs that are in contact now.
  std::size_t size() const { return current_.size(); }

 private:
  struct Pair {
    std::uint64_t lo, hi;
    Collider* a;  // the one with the lower serial
    Collider* b;
    bool trigger;
    bool touching;
  };
  static bool before(const Pair& x, const Pair& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; }

  std::vector<Pair> found_;
  std::vector<Pair> current_;
  std::vector<Pair> next_;
};

}  // namespace sky
