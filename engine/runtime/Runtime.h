#pragma once
// The runtime: owns the time source, the sequence scheduler, the scene manager and the current
// scene, the stored settings, the audio mixer, the contact queue, the virtual input axes and
// (when there is one) the physics world, the platform services and the screen, and runs frames in a fixed order:
//
//   1. input and UI events (button handlers)
//   2. start calls of components that became active
//   3. fixed steps: fixed-step calls, physics step, trigger and collision calls
//   4. per-frame calls
//   5. timed sequences, delayed calls and delayed actions that are due
//   6. late per-frame calls
//   7. drawing
//   8. posted destructions, then a requested scene load
//
// A failure inside a component call (a reference that is not set, say) or a posted event is
// logged with the component and object it happened in, where known; the frame goes on.
//
// A scene is only ever replaced between calls: loadNow asked from inside a frame or a call
// becomes a request for the frame's end, like SceneManager::load, so no code runs on a scene
// that is gone.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"

namespace sky {

class AudioMixer;
class Component;
class ContactQueue;
class PhysicsSystem;
class PlatformServices;
class Scene;
class SceneObject;
class StoredSettings;
class VirtualAxes;

// What became of a scene load.
struct SceneLoad {
  enum class State { Loaded, Requested, Failed };
  std::string scene;
  State state = State::Loaded;
  std::string error;         // what was wrong and where, when it failed
  std::uint64_t frame = 0;   // the frame at whose end it was carried out (0: before the first)

  bool loaded() const { return state == State::Loaded; }
  bool failed() const { return state == State::Failed; }
  // Nothing went wrong (yet): loaded, or requested for the frame's end.
  explicit operator bool() const { return !failed(); }
};

class Runtime {
 public:
  static constexpr double kDefaultFrameTime = 1.0 / 60.0;

  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Log& log() { return log_; }
  Time& time() { return time_; }
  SequenceScheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return scenes_; }
  StoredSettings& store() { return *store_; }
  AudioMixer& audio() { return *audio_; }
  ContactQueue& contacts() { return *contacts_; }
  VirtualAxes& axes() { return *axes_; }
  PhysicsSystem* physics() { return physics_.get(); }
  // Some object's transform changed: the physics world (when there is one) re-reads poses.
  void transformChanged(SceneObject& object);
  // Opening addresses, sharing, quitting: headless (recorded and logged) unless replaced.
  PlatformServices& platform() { return *platform_; }
  Screen& screen() { return screen_; }
  // The scene being played. Before the first load it is an empty scene called "".
  Scene& scene() { return *scene_; }

  void setStore(std::unique_ptr<StoredSettings> store);
  void setPhysics(std::unique_ptr<PhysicsSystem> physics);
  void setPlatform(std::unique_ptr<PlatformServices> platform);
  void setDrawer(std::function<void(Runtime&)> draw) { draw_ = std::move(draw); }
  // Told each frame's unscaled time as the frame begins (a run's recorder); none by default.
  void setFrameWatcher(std::function<void(double)> watch) { frameWatcher_ = std::move(watch); }

  // Loads a scene at once when no frame or call is running (start-up, between frames); from
  // inside one it becomes a request carried out at the frame's end (the result says Requested).
  // A failed load leaves the scene being played as it was.
  SceneLoad loadNow(const std::string& name);
  // The latest load carried out, at once or at a frame's end; empty before the first.
  const std::optional<SceneLoad>& lastLoad() const { return lastLoad_; }
  // How many scenes have replaced the one being played: what holds on to a scene's objects
  // between calls knows by it that they are gone.
  std::uint64_t scenesPlayed() const { return scenesPlayed_; }
  // True while a frame or a component call is running: no scene may be replaced then.
  bool insideCall() const { return callDepth_ > 0; }

  // Queues an input or UI event for step 1 of the next frame; it runs once. A failure in it is
  // logged with the component it came from, when given.
  void post(std::function<void()> event, Ref<Component> from = {}) {
    events_.push_back({std::move(event), std::move(from)});
  }

  // One frame. From inside a frame or a call it runs nothing and logs an error: the frame's
  // end would destroy what the walk around that call is still on.
  void frame(double unscaledDelta = kDefaultFrameTime);
  void runFrames(int count, double unscaledDelta = kDefaultFrameTime);

  // Runs a component call; a failure is logged with where it happened.
  template <class F>
  void guarded(Component& c, const char* call, F&& f) {
    const CallScope scope(*this);
    guardedInFrame(c, call, std::forward<F>(f));
  }
  void reportFailure(const Component& c, const char* call, const std::string& what);
  // Calls a described handler by name with an argument of the right kind.
  bool callHandler(Component& c, const std::string& handler, const HandlerArg& arg = {});

  std::uint64_t frameCount() const { return time_.frameCount(); }

 private:
  struct CallScope {
    explicit CallScope(Runtime& rt) : rt_(rt) { ++rt_.callDepth_; }
    ~CallScope() { --rt_.callDepth_; }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
    Runtime& rt_;
  };
  struct PostedEvent {
    std::function<void()> run;
    Ref<Component> from;
  };
  // The same, for the frame's own walks, which run inside the frame's call scope already.
  template <class F>
  void guardedInFrame(Component& c, const char* call, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      reportFailure(c, call, e.what());
    } catch (...) {
      reportFailure(c, call, "unknown failure");
    }
  }
  void walk(int list);
  SceneLoad carryOutLoad(const std::string& name);
  void runEvents();
  void runCalls(std::uint64_t frameNo);
  void reportEventFailure(const Ref<Component>& from, const std::string& what);

  Log log_;
  Time time_;
  SequenceScheduler scheduler_{log_};
  SceneManager scenes_;
  std::unique_ptr<StoredSettings> store_;
  std::unique_ptr<AudioMixer> audio_;
  std::unique_ptr<ContactQueue> contacts_;
  std::unique_ptr<VirtualAxes> axes_;
  std::unique_ptr<PhysicsSystem> physics_;
  std::unique_ptr<PlatformServices> platform_;
  Screen screen_;
  std::unique_ptr<Scene> scene_;
  std::vector<PostedEvent> events_;
  std::vector<PostedEvent> runningEvents_;
  std::optional<SceneLoad> lastLoad_;
  std::uint64_t scenesPlayed_ = 0;
  int callDepth_ = 0;
  std::function<void(Runtime&)> draw_;
  std::function<void(double)> frameWatcher_;
};

}  // namespace sky
