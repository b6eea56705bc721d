/*
 * Works on integers in the settings store: one rule copies the current level key to the completed
 * key, the other adds to the score. The component form plays its cue, then hands its own store to
 * the store form, so both share one range check.
 */
#include "progress/ProgressRules.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/store/StoredSettings.h"
#include "progress/StoredKeys.h"

namespace sky {

std::int32_t RecordLevelCompleted(StoredSettings& store, Log* log) {
  const std::int32_t level = store.getInt(keys::Levels);
  if (log != nullptr) {
    // The line reads the key afresh rather than reusing `level`, as the logging callers do.
    log->line("a = " + std::to_string(store.getInt(keys::Levels)));
  }
  // An 11, left by "Next" on the last level, is not stored but is still returned.
  if (level >= 1 && level <= 10) store.setInt(keys::Unlock, level);
  return level;
}

std::int32_t RecordLevelCompleted(const Component& by, Log* log) {
  AudioSource::playCue(by, "complete");
  return RecordLevelCompleted(by.store(), log);
}

void AddToScore(StoredSettings& store, std::int32_t amount) {
  constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
  // Summing in 64 bits cannot overflow: 2147483647 + 5 gives 2147483652, which is then cut to
  // 2147483647.
  std::int64_t sum = std::int64_t{store.getInt(keys::Secore)} + amount;
  if (sum > highest) sum = highest;
  if (sum < lowest) sum = lowest;
  store.setInt(keys::Secore, static_cast<std::int32_t>(sum));
}

}  // namespace sky
