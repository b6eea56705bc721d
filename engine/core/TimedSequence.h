#pragma once
// A timed sequence: a coroutine member function of a component, written step by step:
//
//   sky::TimedSequence Level5Complete::wait1() {
//     co_await sky::wait(2);
//     FPickCube->setActive(false);
//   }
//
// Calling it starts it: the body runs at once, inside the caller, up to its first wait. The
// component owns every sequence it started; they end when they finish, when the component's
// object is deactivated, or when the component is destroyed. A wait counts game time and
// resumes in the first frame whose game time has reached its due time, never in the frame it
// was started (`waitUnscaled` counts unscaled time instead). Only member functions of components can be sequences (the promise takes its
// owner from the implicit object argument).
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/ComponentMemory.h"
#include "engine/core/CoroutineCompat.h"

namespace sky {

class Component;

class TimedSequence {
 public:
  struct promise_type;
  using Handle = co::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    template <class Owner, class... Args>
    explicit promise_type(Owner& self, Args&&...) : owner(&static_cast<Component&>(self)) {
      static_assert(std::is_base_of_v<Component, std::remove_cvref_t<Owner>>, "a timed sequence is a member function of a component");
    }

    // Runs the body at once; from here until its first wait the sequence is running.
    struct Start {
      promise_type& promise;
      bool await_ready() const noexcept { return true; }
      void await_suspend(co::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept { promise.running = true; }
    };

    // Frames come from the components' slabs: starting and ending sequences reuses blocks
    // instead of asking the heap each time.
    static void* operator new(std::size_t size) { return ComponentMemory::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ComponentMemory::release(p, size); }

    TimedSequence get_return_object();
    Start initial_suspend() noexcept { return {*this}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    Component* owner;
    std::uint64_t id = 0;
    std::size_t ownerSlot = 0;  // where the owner lists it, so finishing is O(1)
    // A sequence stopped while it is running (it deactivated its own object, say) cannot be
    // destroyed under its own feet: it is marked and goes at its next wait.
    bool running = false;
    bool stopped = false;
  };

  // A token naming the run; the component, not this value, owns the coroutine.
  std::uint64_t id() const { return id_; }

 private:
  explicit TimedSequence(std::uint64_t id) : id_(id) {}
  std::uint64_t id_;
};

struct WaitSeconds {
  double seconds;
  bool unscaled = false;  // counts unscaled time, so it runs on while the time scale is 0
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedSequence::Handle h);
  void await_resume() const noexcept {}
};
// The scheduler resumes through this, so the sequence is marked running meanwhile.
void resumeSequence(TimedSequence::Handle h);

// Suspends the sequence for that many seconds of game time.
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }
// Suspends the sequence for that many seconds of unscaled time: what follows a freeze of the
// time scale still comes, on the player's clock.
inline WaitSeconds waitUnscaled(double seconds) { return WaitSeconds{seconds, true}; }

}  // namespace sky
