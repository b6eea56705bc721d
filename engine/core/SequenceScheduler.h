#pragma once
// The due-time queue behind timed waits, delayed calls and delayed actions (such as destroying
// an object later). Everything in it counts game time; at time scale 0 nothing becomes due.
// Pending entries cost nothing per frame until they are due. An entry never runs in the frame
// it was queued. Entries due at the same time run in the order they were queued.
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TimedSequence.h"

namespace sky {

class Log;

class SequenceScheduler {
 public:
  explicit SequenceScheduler(Log& log) : log_(log) {}

  // Sequences: registered when they start, dropped when they finish or are stopped.
  std::uint64_t registerSequence() {
    const std::uint64_t id = ++lastId_;
    live_.insert(id);
    return id;
  }
  void forgetSequence(std::uint64_t id) { live_.erase(id); }
  void resumeAt(double due, std::uint64_t frame, TimedSequence::Handle h, std::uint64_t id);

  // Calls the named handler of the component when due, unless the component is gone by then.
  void callAt(double due, std::uint64_t frame, Ref<Component> target, std::string handler);
  // Runs an action when due (delayed destruction and the like).
  void actAt(double due, std::uint64_t frame, std::function<void()> action);

  // Step 5 of the frame: everything whose due time has been reached, earliest first.
  void runDue(double now, std::uint64_t frame);

  std::size_t pending() const { return queue_.size(); }
  std::size_t liveSequences() const { return live_.size(); }

 private:
  enum class Kind { Resume, Call, Act };
  struct Entry {
    double due;
    std::uint64_t order;
    std::uint64_t frame;
    Kind kind;
    TimedSequence::Handle handle;
    std::uint64_t id;
    Ref<Component> target;
    std::string handler;
    std::function<void()> action;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };
  void push(Entry e);
  void run(Entry& e);

  Log& log_;
  std::priority_queue<Entry, std::vector<Entry>, Later> queue_;
  std::vector<Entry> heldBack_;
  std::unordered_set<std::uint64_t> live_;
  std::uint64_t lastId_ = 0;
  std::uint64_t order_ = 0;
};

}  // namespace sky
