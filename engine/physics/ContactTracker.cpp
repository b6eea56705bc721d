/*
 * Merges the pairs reported during a step, then walks them beside the previous step's pairs to
 * decide which contacts begin, last or end. found() only collects, endStep() pushes the calls, and
 * forget() cuts a collider out of both lists. The old and new lists are in the same serial order,
 * which is what lets a single pass compare them.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/ContactQueue.h"

namespace sky {

void ContactTracker::found(ContactParty a, ContactParty b, bool trigger, bool touching) {
  // Ordering the parties makes (7, 3) and (3, 7) the same pair, so endStep() can join them.
  if (a.serial > b.serial) std::swap(a, b);
  found_.push_back({a.serial, b.serial, a.collider, b.collider, trigger, touching});
}

void ContactTracker::endStep(ContactQueue& queue) {
  // One entry per pair: touching if any report of it touched.
  std::sort(found_.begin(), found_.end(), before);
  std::size_t n = 0;
  for (std::size_t i = 0; i < found_.size(); ++i) {
    if (n > 0 && found_[n - 1].lo == found_[i].lo && found_[n - 1].hi == found_[i].hi)
      found_[n - 1].touching = found_[n - 1].touching || found_[i].touching;
    else
      found_[n++] = found_[i];
  }
  found_.resize(n);

  next_.clear();
  std::size_t i = 0, j = 0;
  while (i < current_.size() || j < found_.size()) {
    const bool hasOld = i < current_.size();
    const bool hasNew = j < found_.size();
    if (hasOld && (!hasNew || before(current_[i], found_[j]))) {
      // Apart now.
      const Pair& p = current_[i++];
      if (p.trigger) queue.push(ContactKind::TriggerExit, *p.a, *p.b);
    } else if (hasNew && (!hasOld || before(found_[j], current_[i]))) {
      const Pair& p = found_[j++];
      if (!p.touching) continue;  // only close: not a contact yet
      queue.push(p.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter, *p.a, *p.b);
      next_.push_back(p);
    } else {
      const Pair& p = found_[j++];
      ++i;
      // A solid pair that is still close is kept even with a gap, so a small bounce does not push
      // a second CollisionEnter.
      if (!p.trigger) {
        next_.push_back(p);
      } else if (p.touching) {
        queue.push(ContactKind::TriggerStay, *p.a, *p.b);
        next_.push_back(p);
      } else {
        queue.push(ContactKind::TriggerExit, *p.a, *p.b);
      }
    }
  }
  current_.swap(next_);
  found_.clear();
}

void ContactTracker::forget(const Collider& c, ContactQueue& queue) {
  auto gone = [&c](const Pair& p) { return p.a == &c || p.b == &c; };
  // The collider must still be alive here: the pairs hold plain pointers, and the queue makes its
  // Refs from them.
  for (const Pair& p : current_)
    if (gone(p) && p.trigger) queue.push(ContactKind::TriggerExit, *p.a, *p.b);
  current_.erase(std::remove_if(current_.begin(), current_.end(), gone), current_.end());
  found_.erase(std::remove_if(found_.begin(), found_.end(), gone), found_.end());
}

}  // namespace sky
