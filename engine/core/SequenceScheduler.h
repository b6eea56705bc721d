#pragma once
// The due-time queue behind timed waits, delayed calls and delayed actions (such as destroying
// an object later). Everything in it counts game time; at time scale 0 nothing becomes due.
// Pending entries cost nothing per frame until they are due. An entry never runs in the frame
// it was queued. A sequence may instead wait on unscaled time, in a queue of its own that the
// time scale does not stop. Entries due at the same time run in the order they were queued. Queue entries
// are a few words of plain data; a delayed call's or action's own data is moved into a reused
// slot once and out when it runs, never copied; a sequence's registration is a slot in a table
// (reused, so starting and ending sequences allocates nothing once the table has grown).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TimedSequence.h"

namespace sky {

class Log;

class SequenceScheduler {
 public:
  explicit SequenceScheduler(Log& log) : log_(log) {}

  // Sequences: registered when they start, dropped when they finish or are stopped.
  std::uint64_t registerSequence();
  void forgetSequence(std::uint64_t id);
  bool isLive(std::uint64_t id) const;
  void resumeAt(double due, std::uint64_t frame, TimedSequence::Handle h, std::uint64_t id);
  // `due` in unscaled time.
  void resumeAtUnscaled(double due, std::uint64_t frame, TimedSequence::Handle h, std::uint64_t id);

  // Calls the named handler of the component when due, unless the component is gone by then.
  void callAt(double due, std::uint64_t frame, Ref<Component> target, std::string handler);
  // Runs an action when due (delayed destruction and the like).
  void actAt(double due, std::uint64_t frame, std::function<void()> action);

  // Step 5 of the frame: everything whose due time has been reached, earliest first; the
  // game-time queue against `now`, then the unscaled one against `unscaledNow`.
  void runDue(double now, double unscaledNow, std::uint64_t frame);

  std::size_t pending() const { return queue_.size() + unscaledQueue_.size(); }
  std::size_t liveSequences() const { return live_; }

 private:
  enum class Kind : std::uint8_t { Resume, Call, Act };
  // Plain data, so the heap moves it with a copy of a few words. A call or an action keeps
  // what it needs in a slot of `payloads_`.
  struct Entry {
    double due;
    std::uint64_t order;
    std::uint64_t frame;
    TimedSequence::Handle handle;
    std::uint64_t id;  // the sequence's id, or the payload's slot
    Kind kind;
  };
  struct Payload {
    Ref<Component> target;
    std::string handler;
    std::function<void()> action;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };
  void push(std::vector<Entry>& queue, Entry e);
  void drain(std::vector<Entry>& queue, double now, std::uint64_t frame);
  std::uint64_t storePayload(Payload p);
  void run(const Entry& e);

  Log& log_;
  std::vector<Entry> queue_;  // a heap: the earliest entry first
  std::vector<Entry> unscaledQueue_;  // likewise, in unscaled time
  std::vector<Entry> heldBack_;
  std::vector<Payload> payloads_;
  std::vector<std::uint32_t> freePayloads_;
  // An id is (generation << 32 | slot); it is live while its slot still has that generation.
  std::vector<std::uint32_t> generations_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t live_ = 0;
  std::uint64_t order_ = 0;
};

}  // namespace sky
