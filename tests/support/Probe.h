#pragma once
// A component for runtime tests: writes every call it gets, with the frame, into a shared
// journal, and runs a timed sequence on request.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"

namespace sky::test {

class Probe : public Component {
  SKY_COMPONENT(Probe)
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label = "probe";
  int hits = 0;
  // Runs inside update(), once, when set.
  std::function<void(Probe&)> onUpdateOnce;
  // Runs inside start(), when set.
  std::function<void(Probe&)> onStart;

  void note(const std::string& what) {
    if (journal) journal->push_back(label + "." + what + "@" + std::to_string(runtime().frameCount()));
  }
  void hit() { ++hits; }
  void hitWith(std::string arg) { note("hit:" + arg); }

  // Waits, then notes each step: "seq:<name>:<n>".
  TimedSequence waitThenNote(std::string name, double seconds, int repeats = 1) {
    note("seq:" + name + ":begin");
    for (int i = 1; i <= repeats; ++i) {
      co_await wait(seconds);
      note("seq:" + name + ":" + std::to_string(i));
    }
  }

  // A wait on each clock in turn: game time first, then unscaled time.
  TimedSequence waitGameThenUnscaled(std::string name, double seconds) {
    co_await wait(seconds);
    note("seq:" + name + ":game");
    co_await waitUnscaled(seconds);
    note("seq:" + name + ":unscaled");
  }

  // Hides its own object half-way: what follows in that step still runs, later steps never do.
  TimedSequence hideSelfThenNote() {
    co_await wait(0.1);
    object().setActive(false);
    note("seq:self:after-hide");
    co_await wait(0.1);
    note("seq:self:never");
  }

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override {
    note("start");
    if (onStart) onStart(*this);
  }
  void update() override {
    note("update");
    if (onUpdateOnce) {
      auto f = std::move(onUpdateOnce);
      onUpdateOnce = nullptr;
      f(*this);
    }
  }
  void fixedUpdate() override { note("fixedUpdate"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void onTriggerEnter(Collider&) override { note("triggerEnter"); }
  void onTriggerStay(Collider&) override { note("triggerStay"); }
  void onTriggerExit(Collider&) override { note("triggerExit"); }
};

// Entries of the journal that start with a prefix (e.g. "a.update").
std::vector<std::string> matching(const std::vector<std::string>& journal, const std::string& prefix);
// The frame number of the first entry equal to what (without the "@frame"), or -1.
long frameOf(const std::vector<std::string>& journal, const std::string& what);
// How many entries equal what (without the "@frame").
int countOf(const std::vector<std::string>& journal, const std::string& what);

}  // namespace sky::test
