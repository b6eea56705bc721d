/*
 * Keeps pending work in two binary heaps, one on game time and one on unscaled time, and runs what
 * has come due once per frame through runDue. The lower half ties coroutines to it: starting a
 * sequence registers an id and hands the handle to the owning component, each wait queues a Resume
 * entry carrying both, and the final suspend forgets the id before the coroutine frame goes. An
 * entry may outlive its sequence, so the id is checked before the handle is touched.
 */
#include "engine/core/SequenceScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"

namespace sky {

namespace {
// Game time is a sum of frame times; a wait of 2 s after 120 frames of 1/60 s must count as due.
constexpr double kDueSlack = 1e-7;
}  // namespace

// Packs the slot into the low 32 bits and its generation into the high 32: slot 3 on its third use
// (generation 2) gives 0x200000003. The very first id is 0, so 0 cannot stand for "no sequence".
std::uint64_t SequenceScheduler::registerSequence() {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(generations_.size());
    generations_.push_back(0);
  }
  ++live_;
  return std::uint64_t{generations_[slot]} << 32 | slot;
}

bool SequenceScheduler::isLive(std::uint64_t id) const {
  const auto slot = static_cast<std::uint32_t>(id);
  return slot < generations_.size() && generations_[slot] == static_cast<std::uint32_t>(id >> 32);
}

void SequenceScheduler::forgetSequence(std::uint64_t id) {
  if (!isLive(id)) return;
  const auto slot = static_cast<std::uint32_t>(id);
  // Makes every id handed out for this slot stale. A second call with the same id then stops at
  // isLive, so the slot cannot enter the free list twice.
  ++generations_[slot];
  freeSlots_.push_back(slot);
  --live_;
}

void SequenceScheduler::push(std::vector<Entry>& queue, Entry e) {
  e.order = ++order_;
  queue.push_back(e);
  // The standard heap puts the greatest element in front; comparing with Later makes that the
  // smallest due time, then the smallest order.
  std::push_heap(queue.begin(), queue.end(), Later{});
}

std::uint64_t SequenceScheduler::storePayload(Payload p) {
  if (freePayloads_.empty()) {
    payloads_.push_back(std::move(p));
    return payloads_.size() - 1;
  }
  const std::uint32_t slot = freePayloads_.back();
  freePayloads_.pop_back();
  payloads_[slot] = std::move(p);
  return slot;
}

void SequenceScheduler::resumeAt(double due, std::uint64_t frame, TimedSequence::Handle h, std::uint64_t id) {
  push(queue_, {due, 0, frame, h, id, Kind::Resume});
}

void SequenceScheduler::resumeAtUnscaled(double due, std::uint64_t frame, TimedSequence::Handle h, std::uint64_t id) {
  push(unscaledQueue_, {due, 0, frame, h, id, Kind::Resume});
}

void SequenceScheduler::callAt(double due, std::uint64_t frame, Ref<Component> target, std::string handler) {
  push(queue_, {due, 0, frame, {}, storePayload({std::move(target), std::move(handler), {}}), Kind::Call});
}

void SequenceScheduler::actAt(double due, std::uint64_t frame, std::function<void()> action) {
  push(queue_, {due, 0, frame, {}, storePayload({{}, {}, std::move(action)}), Kind::Act});
}

void SequenceScheduler::runDue(double now, double unscaledNow, std::uint64_t frame) {
  drain(queue_, now, frame);
  drain(unscaledQueue_, unscaledNow, frame);
}

void SequenceScheduler::drain(std::vector<Entry>& queue, double now, std::uint64_t frame) {
  while (!queue.empty() && queue.front().due <= now + kDueSlack) {
    std::pop_heap(queue.begin(), queue.end(), Later{});
    // A copy, because running the entry may queue more and reallocate the vector.
    const Entry e = queue.back();
    queue.pop_back();
    if (e.frame == frame) {
      // Queued during this very frame: it waits at least until the next one.
      heldBack_.push_back(e);
      // Set aside rather than pushed back at once, or this loop would pop the same due entry
      // forever. Held entries keep their order number, so ties still resolve as queued.
      continue;
    }
    run(e);
  }
  for (const Entry& e : heldBack_) {
    queue.push_back(e);
    std::push_heap(queue.begin(), queue.end(), Later{});
  }
  heldBack_.clear();
}

void SequenceScheduler::run(const Entry& e) {
  if (e.kind == Kind::Resume) {
    // A stopped sequence's coroutine is gone; its entry is simply dropped.
    if (isLive(e.id)) resumeSequence(e.handle);
    return;
  }
  // Taken out and its slot freed first: what runs may queue more and move the slots.
  const auto slot = static_cast<std::uint32_t>(e.id);
  Payload p = std::move(payloads_[slot]);
  payloads_[slot] = {};
  freePayloads_.push_back(slot);
  if (e.kind == Kind::Act) {
    p.action();
  } else if (Component* c = p.target.get(); c && !c->destroyed()) {
    if (!c->runtime().callHandler(*c, p.handler))
      log_.note("error: delayed call \"" + p.handler + "\": " + c->describe() + " has no such handler");
  }
}

// --- the coroutine glue ---

TimedSequence TimedSequence::promise_type::get_return_object() {
  // Runs before the body starts, so the id and the owner's listing are in place by the first wait.
  auto h = Handle::from_promise(*this);
  id = owner->runtime().scheduler().registerSequence();
  owner->adoptSequence(h);
  return TimedSequence(id);
}

void TimedSequence::promise_type::unhandled_exception() noexcept {
  try {
    // Rethrown only to learn its type. The coroutine then goes on to its final suspend, so a
    // failed sequence ends like a finished one.
    throw;
  } catch (const std::exception& e) {
    owner->runtime().reportFailure(*owner, "timed sequence", e.what());
  } catch (...) {
    owner->runtime().reportFailure(*owner, "timed sequence", "unknown failure");
  }
}

void resumeSequence(TimedSequence::Handle h) {
  h.promise().running = true;
  // The sequence may destroy itself in here, so the handle must not be used afterwards.
  h.resume();
}

void TimedSequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  Component* owner = h.promise().owner;
  // The id is read from the promise and the owner told while the frame still exists; destroy()
  // comes last because it frees both.
  owner->runtime().scheduler().forgetSequence(h.promise().id);
  owner->sequenceFinished(h);
  h.destroy();
}

void WaitSeconds::await_suspend(TimedSequence::Handle h) {
  Component* owner = h.promise().owner;
  Runtime& rt = owner->runtime();
  h.promise().running = false;
  if (h.promise().stopped || !owner->object().activeInHierarchy()) {
    // A sequence cannot wait on an inactive object: it would never be allowed to go on.
    rt.scheduler().forgetSequence(h.promise().id);
    owner->sequenceFinished(h);
    // This awaiter lives in the coroutine frame too, so its members are gone after this line.
    h.destroy();
    return;
  }
  // With time at 10.0, wait(2) is due at 12.0. A wait of 0 is due at once, but the frame number
  // holds it until the next frame.
  if (unscaled)
    rt.scheduler().resumeAtUnscaled(rt.time().unscaledTime() + seconds, rt.time().frameCount(), h, h.promise().id);
  else
    rt.scheduler().resumeAt(rt.time().time() + seconds, rt.time().frameCount(), h, h.promise().id);
}

}  // namespace sky
