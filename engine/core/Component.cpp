#include "engine/core/Component.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace sky {

Component::Component() : life_(std::make_shared<LifeCell<Component>>(LifeCell<Component>{this})) {}

Component::~Component() {
  life_->target = nullptr;
  // Normally already stopped by destroyNow; a component never attached has none.
  if (sequences_)
    for (auto h : *sequences_)
      if (!h.promise().running) h.destroy();
}

namespace detail {
void reportCallFailure(Component& c, const char* call, const char* what) { c.runtime().reportFailure(c, call, what); }
}  // namespace detail

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Runtime& Component::runtime() const { return object_->scene().runtime(); }
Log& Component::log() const { return runtime().log(); }
StoredSettings& Component::store() const { return runtime().store(); }
AudioMixer& Component::audio() const { return runtime().audio(); }

std::string Component::describe() const {
  return type().name() + " on " + (object_ ? object_->path() : std::string("(no object)"));
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_ || !object_->attached() || !object_->scene().live() || !object_->activeInHierarchy()) return;
  if (enabled) {
    becameActive();
  } else if (live_) {
    live_ = false;
    runtime().guarded(*this, "onDisable", [&] { onDisable(); });
  }
}

void Component::becameActive() {
  if (destroyed_) return;
  if (!awoken_) {
    awoken_ = true;
    runtime().guarded(*this, "awake", [&] { awake(); });
  }
  if (enabled_ && !live_ && object_->activeInHierarchy()) {
    live_ = true;
    if (!started_) object_->scene().startPending(*this);
    runtime().guarded(*this, "onEnable", [&] { onEnable(); });
  }
}

void Component::becameInactive() {
  if (live_) {
    live_ = false;
    runtime().guarded(*this, "onDisable", [&] { onDisable(); });
  }
  stopAllSequences();
}

void Component::destroyNow() {
  if (destroyed_) return;
  becameInactive();
  destroyed_ = true;
  object_->scene().forgetPending(*this);
  if (awoken_) runtime().guarded(*this, "onDestroy", [&] { onDestroy(); });
  stopAllSequences();
  // Pending delayed calls hold a Ref and find it empty from here on.
  life_->target = nullptr;
}

void Component::invoke(std::string_view handler, double delaySeconds) {
  Runtime& rt = runtime();
  rt.scheduler().callAt(rt.time().time() + delaySeconds, rt.time().frameCount(), ref(), std::string(handler));
}

void Component::stopAllSequences() {
  if (!sequences_ || sequences_->empty()) return;
  auto& scheduler = runtime().scheduler();
  // Destroying a coroutine runs its locals' destructors, which must not find it still listed.
  std::vector<TimedSequence::Handle> running;
  running.swap(*sequences_);
  for (auto h : running) {
    scheduler.forgetSequence(h.promise().id);
    if (h.promise().running)
      h.promise().stopped = true;  // it is on the stack: it ends at its next wait
    else
      h.destroy();
  }
}

void Component::adoptSequence(TimedSequence::Handle h) {
  if (!sequences_) sequences_ = std::make_unique<std::vector<TimedSequence::Handle>>();
  h.promise().ownerSlot = sequences_->size();
  sequences_->push_back(h);
}

void Component::sequenceFinished(TimedSequence::Handle h) {
  // The last one takes its place. (Once stopAllSequences has taken the list, it is not there.)
  if (!sequences_) return;
  auto& list = *sequences_;
  const std::size_t slot = h.promise().ownerSlot;
  if (slot >= list.size() || list[slot] != h) return;
  list[slot] = list.back();
  list[slot].promise().ownerSlot = slot;
  list.pop_back();
}

}  // namespace sky
