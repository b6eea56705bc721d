#pragma once
// A component: the unit of game behaviour, living on one scene object.
//
// Calls, all optional overrides:
//   awake       once, the first time its object is active in the hierarchy
//   onEnable    every time it becomes active and enabled (after awake)
//   start       once, before its first per-frame call, in the frame after it became active
//   fixedUpdate every fixed step (game time); update and lateUpdate every frame
//   onDisable   when it stops being active and enabled; onDestroy when it is destroyed
//   onTriggerEnter/Stay/Exit, onCollisionEnter: with the other party's collider
// Handlers (what buttons, delayed calls and scenarios call by name) are plain member functions
// named in the class's description (ComponentType.h). Deactivating the object ends the
// component's timed sequences; destroying it also drops its pending delayed calls.
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentMemory.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/TimedSequence.h"

namespace sky {

class AudioMixer;
class Collider;
class Log;
class Runtime;
class Scene;
class SceneObject;
class StoredSettings;
class Transform;

namespace detail {
// Kept beside a component rather than in it, so the component stays small: the cell its Refs
// point at (the record outlives the component while Refs remain) and its timed sequences.
// The scene's bookkeeping for it lives here too: walks never read it.
struct ComponentRecord {
  LifeCell<Component> cell;
  std::shared_ptr<LifeCell<Component>> self;  // the component's own hold on the record
  std::vector<TimedSequence::Handle> sequences;
  std::uint32_t pendingSlot = 0;      // where its scene's list of start calls holds it
  std::uint32_t orderGeneration = 0;  // scene order as of the scene's last rebuild, when
  std::uint32_t orderIndex = 0;       // the generation is the scene's current one
};
}  // namespace detail

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual const ComponentType& type() const = 0;

  // Components of one size sit side by side in slabs, so walks visit memory in order.
  static void* operator new(std::size_t size) { return ComponentMemory::allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { ComponentMemory::release(p, size); }
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
  // Over-aligned components skip the slabs; the unsized form is there with every compiler.
  static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Runtime& runtime() const;
  // The runtime's services, for brevity in game code.
  Log& log() const;
  // Inline and one load: per-frame code reads it all the time.
  Time& time() const { return *time_; }
  StoredSettings& store() const;
  AudioMixer& audio() const;

  bool enabled() const { return hasFlag(kEnabled); }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return hasFlag(kLive); }
  bool started() const { return hasFlag(kStarted); }
  // Due its per-frame calls: one test of the flags byte, for the walks.
  bool liveAndStarted() const { return (flags_ & (kLive | kStarted)) == (kLive | kStarted); }
  bool destroyed() const { return hasFlag(kDestroyed); }

  // A delayed call: runs the named handler after that many seconds of game time.
  void invoke(std::string_view handler, double delaySeconds);
  // Ends every timed sequence this component started.
  void stopAllSequences();
  std::size_t runningSequences() const { return record_->sequences.size(); }

  Ref<Component> ref() const { return Ref<Component>(record_->self); }
  template <class T>
  Ref<T> refAs() const {
    return Ref<T>(record_->self);
  }

  // "Level5Complete on /Gameplay/Hero": for messages.
  std::string describe() const;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(Collider& /*other*/) {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Runtime;
  friend struct TimedSequence::promise_type;
  friend struct TimedSequence::FinalAwaiter;
  friend struct WaitSeconds;

  // Driven by the object's activation; see SceneObject.
  void becameActive();
  void becameInactive();
  void destroyNow();
  void adoptSequence(TimedSequence::Handle h);
  void sequenceFinished(TimedSequence::Handle h);

  // Rarely touched first; what every walk reads last, beside the subclass's own fields, so a
  // walk's direct call finds both in one cache line.
  SceneObject* object_ = nullptr;
  detail::ComponentRecord* record_;
  Time* time_ = nullptr;
  // One byte of flags, so the base stays at 40 bytes and a walk tests live and started with
  // one compare (two bit-fields cost it two branches per component).
  enum Flag : std::uint8_t {
    kEnabled = 1,
    kAwoken = 2,
    kStarted = 4,
    kLive = 8,  // onEnable told and onDisable not yet
    kDestroyed = 16,
    kPendingStart = 32,  // in its scene's list of start calls to make
  };
  std::uint8_t flags_ = kEnabled;
  bool hasFlag(Flag f) const { return (flags_ & f) != 0; }
  void setFlag(Flag f, bool on) { flags_ = static_cast<std::uint8_t>(on ? flags_ | f : flags_ & ~f); }
};

// Five words: the vtable, the three pointers and the flags byte rounded up (40 bytes on 64-bit).
static_assert(sizeof(Component) == 5 * sizeof(void*), "the component base grew: walks read it for every component");

namespace detail {

void reportCallFailure(Component& c, const char* call, const char* what);

// A walk's calls over a run of components of one class (SKY_COMPONENT's skyRun...), each asked
// at its turn whether it is still active, enabled and started; a failure is logged like any
// other component call's, and the walk goes on.
template <class Call>
void runEach(Component* const* first, Component* const* last, const char* name, Call call) {
  for (; first != last; ++first) {
    Component& c = **first;
    if (!c.liveAndStarted()) continue;
    try {
      call(c);
    } catch (const std::exception& e) {
      reportCallFailure(c, name, e.what());
    } catch (...) {
      reportCallFailure(c, name, "unknown failure");
    }
  }
}

}  // namespace detail

}  // namespace sky
