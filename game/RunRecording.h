#pragma once
// A recorded run: everything a played run depends on, so that another run of the same build
// plays it again to the same end. What the game consumed as input (each event with the frame
// whose step 1 carried it out, or the frame after which it was carried out between frames),
// each frame's unscaled time, the steps of a scenario that are not input (a stored setting, a
// load, a button's action, a handler called, a field set, a contact), and what the run started from: its command line, the fixed step,
// the screen size, the stored settings, the hash of the content it read and the seed of the
// random player, if one played. At the end, the hashes of the scene and the stored settings.
//
// The file is binary and small: a text line to say what it is, a format number, then numbers
// as variable-length integers and doubles as their exact bits; runs of equal frame times are
// kept once with their count. A file another build cannot read is refused with the reason:
// not a recording, cut short, a newer format, or recorded from other content.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace sky {

// A recording that cannot be read or played, with what and where.
class RecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RecordedEvent {
  std::uint64_t frame = 0;
  // Carried out between frames (after frame `frame`), not in a frame's step 1.
  bool betweenFrames = false;
  InputEvent event;
  // A scenario's step (its words, the command first) in place of the event, when not empty;
  // always between frames.
  std::vector<std::string> step;
};

struct RunEnd {
  std::uint64_t frame = 0;
  std::string scene;
  std::uint64_t sceneHash = 0;
  std::uint64_t storeHash = 0;
};

struct RunRecording {
  // 2: scenario steps among the events. A format 1 file (events only) is still read.
  static constexpr std::uint32_t kFormat = 2;
  static constexpr std::uint32_t kOldestFormat = 1;

  std::vector<std::string> commandLine;  // the words after the program's name
  std::string startScene;
  double fixedStep = 0.02;
  int screenWidth = 1920;
  int screenHeight = 1080;
  std::uint64_t contentHash = 0;
  std::map<std::string, std::int32_t, std::less<>> startSettings;
  // The random player's seed (0: none played), and whether a quit asked by the game let the
  // run go on (the random player goes on playing; a player's run ends there).
  std::uint64_t seed = 0;
  bool playsOnAfterQuit = false;
  std::vector<double> frameTimes;  // frame i + 1 took frameTimes[i]
  std::vector<RecordedEvent> events;
  std::optional<RunEnd> end;

  void save(const std::filesystem::path& file) const;
  // Throws RecordingError naming the file and what is wrong with it.
  static RunRecording load(const std::filesystem::path& file);

  // The same run cut after `frames` frames: its later frames and events left out, no end.
  RunRecording cutAfter(std::uint64_t frames) const;
};

// FNV-1a over every file under the content folder (its path there and its bytes), in path
// order: a recording is played only against the content it was made from.
std::uint64_t contentHash(const std::filesystem::path& contentDir);

// 16 hex digits.
std::string hashText(std::uint64_t hash);

}  // namespace sky
