#include "engine/core/Component.h"

#include <algorithm>
#include <cassert>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace sky {

Component::Component() {
  auto record = std::make_shared<detail::ComponentRecord>();
  record->cell.target = this;
  // The record holds itself until the component goes (see the destructor).
  record->self = std::shared_ptr<LifeCell<Component>>(record, &record->cell);
  record_ = record.get();
}

Component::~Component() {
  record_->cell.target = nullptr;
  // Normally already stopped by destroyNow. A component that goes without it (its tree never
  // attached, freed by whoever held it) stops them here, so the scheduler never resumes a
  // freed sequence. None of them is running: no call can free the component it runs in (a
  // frame inside a call is refused; destruction is posted to the frame's end).
  stopAllSequences();
  // The record goes with this, unless a Ref still holds it.
  const std::shared_ptr<LifeCell<Component>> last = std::move(record_->self);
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
  if (hasFlag(kEnabled) == enabled) return;
  setFlag(kEnabled, enabled);
  if (!object_ || !object_->attached() || !object_->scene().live() || !object_->activeInHierarchy()) return;
  if (enabled) {
    becameActive();
  } else if (hasFlag(kLive)) {
    setFlag(kLive, false);
    runtime().guarded(*this, "onDisable", [&] { onDisable(); });
  }
}

void Component::becameActive() {
  if (hasFlag(kDestroyed)) return;
  if (!hasFlag(kAwoken)) {
    setFlag(kAwoken, true);
    runtime().guarded(*this, "awake", [&] { awake(); });
  }
  if (hasFlag(kEnabled) && !hasFlag(kLive) && object_->activeInHierarchy()) {
    setFlag(kLive, true);
    if (!hasFlag(kStarted)) object_->scene().startPending(*this);
    runtime().guarded(*this, "onEnable", [&] { onEnable(); });
  }
}

void Component::becameInactive() {
  if (hasFlag(kLive)) {
    setFlag(kLive, false);
    runtime().guarded(*this, "onDisable", [&] { onDisable(); });
  }
  stopAllSequences();
}

void Component::destroyNow() {
  if (hasFlag(kDestroyed)) return;
  becameInactive();
  setFlag(kDestroyed, true);
  object_->scene().forgetPending(*this);
  if (hasFlag(kAwoken)) runtime().guarded(*this, "onDestroy", [&] { onDestroy(); });
  stopAllSequences();
  // Pending delayed calls hold a Ref and find it empty from here on.
  record_->cell.target = nullptr;
}

void Component::invoke(std::string_view handler, double delaySeconds) {
  Runtime& rt = runtime();
  rt.scheduler().callAt(rt.time().time() + delaySeconds, rt.time().frameCount(), ref(), std::string(handler));
}

void Component::stopAllSequences() {
  if (record_->sequences.empty()) return;
  auto& scheduler = runtime().scheduler();
  // Destroying a coroutine runs its locals' destructors, which must not find it still listed.
  std::vector<TimedSequence::Handle> running;
  running.swap(record_->sequences);
  for (auto h : running) {
    scheduler.forgetSequence(h.promise().id);
    if (h.promise().running)
      h.promise().stopped = true;  // it is on the stack: it ends at its next wait
    else
      h.destroy();
  }
}

void Component::adoptSequence(TimedSequence::Handle h) {
  auto& list = record_->sequences;
  h.promise().ownerSlot = list.size();
  list.push_back(h);
}

void Component::sequenceFinished(TimedSequence::Handle h) {
  // The last one takes its place. (Once stopAllSequences has taken the list, it is not there.)
  auto& list = record_->sequences;
  const std::size_t slot = h.promise().ownerSlot;
  if (slot >= list.size() || list[slot] != h) return;
  list[slot] = list.back();
  list[slot].promise().ownerSlot = slot;
  list.pop_back();
}

}  // namespace sky
