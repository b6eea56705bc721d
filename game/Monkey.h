#pragma once
// The random player: plays the game headless with random input through the input router
// (taps on random points and on the buttons a tap would press, joystick drags, held keys,
// pauses, focus loss), from a seed, so a run is the same every time. Every frame it checks
// what must always hold (RunInvariants); the first thing broken stops the run with the seed,
// the frame and a replay of the run that breaks it, shortened by replaying ever shorter cuts.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/GameSetup.h"
#include "game/RunRecording.h"

namespace sky {

class InputRouter;
class Runtime;

// The random input. The same seed and the same game give the same events.
class MonkeyHand {
 public:
  explicit MonkeyHand(std::uint64_t seed) : state_(seed) {}

  // Posts this frame's input to the router (carried out in the next frame's step 1).
  void act(Runtime& runtime, InputRouter& router);

  // Random numbers: the whole 64 bits, and a uniform pick below n.
  std::uint64_t next();
  std::uint64_t below(std::uint64_t n) { return n ? next() % n : 0; }
  float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1 << 24); }

 private:
  struct Later {
    std::uint64_t frame;
    InputEvent event;
  };
  void later(std::uint64_t frame, const InputEvent& e) { pending_.push_back({frame, e}); }
  void tap(std::uint64_t now, glm::vec2 point);
  void drag(std::uint64_t now, glm::vec2 from, glm::vec2 size);
  void press(std::uint64_t now, const std::string& key);

  std::uint64_t state_;
  std::vector<Later> pending_;
  std::int64_t nextFinger_ = 1;
  int held_ = 0;  // fingers and keys down now
};

// What must hold after every frame of play. Reads the log's new lines and the stored settings
// after each frame; the first fault found is kept.
class RunInvariants {
 public:
  struct Broken {
    std::string kind;  // "error line", "score fell", "stored key", "slow frame"
    std::string what;
    std::uint64_t frame = 0;
  };

  // frameLimit: the longest a frame may take, in seconds of wall time (0: not checked).
  RunInvariants(Runtime& runtime, double frameLimit);
  // After a frame that took `seconds` of wall time.
  std::optional<Broken> check(double seconds);

 private:
  Runtime& runtime_;
  double frameLimit_;
  std::size_t logSeen_ = 0;
  std::map<std::string, std::int32_t, std::less<>> store_;
};

struct MonkeySettings {
  double seconds = 60.0;
  std::uint64_t seed = 1;
  double frameTime = 1.0 / 60.0;
  std::filesystem::path contentDir;
  std::vector<std::string> commandLine;
  // Where the replay of a broken invariant goes (default: monkey-seed-N.skyrec here).
  std::filesystem::path replayFile;
  // Where the whole run's recording goes, if anywhere.
  std::filesystem::path recordFile;
  double frameLimit = 0.1;
  // Wall-time budget of the shortening, in seconds.
  double shortenFor = 120.0;
};

// 0 when nothing broke, 1 with the report on err when something did.
int runMonkey(const MonkeySettings& settings, std::ostream& out, std::ostream& err);

// Replays a recording headless in a fresh runtime, checking the invariants (not the frame
// time) after every frame; the first one broken, if any.
std::optional<RunInvariants::Broken> replayChecked(const RunRecording& recording,
                                                   const std::filesystem::path& contentDir);

}  // namespace sky
