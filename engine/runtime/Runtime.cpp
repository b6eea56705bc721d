#include "engine/runtime/Runtime.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"
#include "engine/input/VirtualAxes.h"
#include "engine/physics/ContactQueue.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/StoredSettings.h"

namespace sky {

Runtime::Runtime()
    : store_(StoredSettings::inMemory(log_)),
      audio_(std::make_unique<AudioMixer>()),
      contacts_(std::make_unique<ContactQueue>()),
      axes_(std::make_unique<VirtualAxes>()),
      platform_(std::make_unique<HeadlessPlatform>(log_)),
      scene_(std::make_unique<Scene>(*this, "")) {
  scene_->goLive();
}

Runtime::~Runtime() {
  // Components may reach the store, physics and scheduler while they are destroyed.
  scene_.reset();
}

void Runtime::setStore(std::unique_ptr<StoredSettings> store) { store_ = std::move(store); }

void Runtime::setPhysics(std::unique_ptr<PhysicsSystem> physics) { physics_ = std::move(physics); }

void Runtime::transformChanged(SceneObject& object) {
  if (physics_) physics_->transformChanged(object);
}

void Runtime::setPlatform(std::unique_ptr<PlatformServices> platform) { platform_ = std::move(platform); }

void Runtime::reportFailure(const Component& c, const char* call, const std::string& what) {
  log_.note("error: " + c.describe() + ", in " + call + ": " + what);
}

bool Runtime::callHandler(Component& c, const std::string& handler, const HandlerArg& arg) {
  const HandlerDesc* h = c.type().findHandler(handler);
  if (!h) return false;
  guarded(c, handler.c_str(), [&] { h->call(c, arg); });
  return true;
}

SceneLoad Runtime::loadNow(const std::string& name) {
  if (insideCall()) {
    // Tearing the scene down here would free the very code that asked.
    scenes_.load(name);
    return {name, SceneLoad::State::Requested, {}, time_.frameCount()};
  }
  return carryOutLoad(name);
}

SceneLoad Runtime::carryOutLoad(const std::string& name) {
  SceneLoad result{name, SceneLoad::State::Loaded, {}, time_.frameCount()};
  auto next = std::make_unique<Scene>(*this, name);
  std::optional<std::string> error;
  {
    // Builders and sources run code of their own; a load they ask for waits for a frame's end.
    const CallScope scope(*this);
    error = scenes_.fill(*next, name);
  }
  if (error) {
    // The scene being played goes on; nothing of it has been touched yet.
    result.state = SceneLoad::State::Failed;
    result.error = *error;
    log_.note("error: cannot load scene \"" + name + "\": " + *error);
  } else {
    scene_->teardown();
    scene_ = std::move(next);
    ++scenesPlayed_;
    scene_->goLive();
  }
  lastLoad_ = result;
  return result;
}

void Runtime::runEvents() {
  // Events posted while these run wait for the next frame. Each runs once: the list is
  // emptied before any of them runs.
  runningEvents_.clear();
  runningEvents_.swap(events_);
  for (auto& e : runningEvents_) {
    const CallScope scope(*this);
    try {
      e.run();
    } catch (const std::exception& ex) {
      reportEventFailure(e.from, ex.what());
    } catch (...) {
      reportEventFailure(e.from, "unknown failure");
    }
  }
  runningEvents_.clear();
}

void Runtime::reportEventFailure(const Ref<Component>& from, const std::string& what) {
  if (const Component* c = from.get())
    reportFailure(*c, "posted event", what);
  else
    log_.note("error: in a posted event: " + what);
}

void Runtime::frame(double unscaledDelta) {
  if (insideCall()) {
    // Its step 8 would free objects the walk around the call is still on.
    log_.note("error: a frame was asked for from inside a frame or a component call; it was not run");
    return;
  }
  if (frameWatcher_) frameWatcher_(unscaledDelta);
  time_.beginFrame(unscaledDelta);
  {
    // Steps 1 to 8 count as one call: a load asked for anywhere in them waits for the end.
    const CallScope scope(*this);
    runCalls(time_.frameCount());
  }
  if (auto request = scenes_.takeRequest()) carryOutLoad(*request);
}

void Runtime::runCalls(std::uint64_t frameNo) {
  // 1. input and UI events
  runEvents();

  // 2. start calls
  scene_->runStarts();

  // 3. fixed steps
  const int steps = time_.takeFixedSteps();
  for (int i = 0; i < steps; ++i) {
    time_.advanceFixedStep();
    walk(Scene::kFixedUpdateWalk);
    if (physics_) physics_->step(time_.fixedDeltaTime());
    contacts_->deliver(*this);
  }

  // 4. per-frame calls
  walk(Scene::kUpdateWalk);

  // 5. timed sequences and delayed calls
  scheduler_.runDue(time_.time(), time_.unscaledTime(), frameNo);

  // 6. late per-frame calls; this frame's drags have been read
  walk(Scene::kLateUpdateWalk);
  axes_->clearDrags();

  // 7. drawing
  if (draw_) draw_(*this);

  // 8. posted destructions, then a scene load
  scene_->flushDestroyed();
}

void Runtime::walk(int list) {
  // Scene order as of the start of the walk: the scene rebuilds its lists only between walks,
  // so components added during a walk wait for the next one, and nothing is deleted before
  // step 8. Walking the scene's own list is therefore safe and copies nothing. The list holds
  // only the components whose class overrides the call, in runs of one class; each component
  // is asked at its turn whether it is still active, enabled and started.
  const Scene::Walk& w = scene_->walk(list);
  const Scene::WalkScope scope(*scene_);
  Component* const* components = w.components.data();
  std::uint32_t from = 0;
  for (const auto& r : w.runs) {
    // Leading components with nothing to do are passed over here, so a run of objects that
    // are inactive (a level not being played, say) costs no call at all.
    while (from < r.end && !components[from]->liveAndStarted()) ++from;
    if (from < r.end) r.run(components + from, components + r.end);
    from = r.end;
  }
}

void Runtime::runFrames(int count, double unscaledDelta) {
  for (int i = 0; i < count; ++i) frame(unscaledDelta);
}

}  // namespace sky
