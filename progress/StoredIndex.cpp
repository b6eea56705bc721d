/*
 * Reads one stored integer and turns it into a usable list index, logging whenever the value
 * itself cannot serve.
 */
#include "progress/StoredIndex.h"

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/StoredSettings.h"

namespace sky {

std::optional<std::size_t> storedIndex(StoredSettings& store, Log& log, std::string_view key, std::size_t count) {
  const std::int32_t value = store.getInt(key);
  const std::string what = "stored \"" + std::string(key) + "\" = " + std::to_string(value);
  if (count == 0) {
    log.note(what + " has no list entry to choose: the list is empty");
    return std::nullopt;
  }
  // The sign is tested first because the cast would turn -1 into a huge size. With count 3, 2
  // passes and 3 falls to entry 0.
  if (value >= 0 && static_cast<std::size_t>(value) < count) return static_cast<std::size_t>(value);
  log.note(what + " is outside 0.." + std::to_string(count - 1) + ": using entry 0");
  return 0;
}

}  // namespace sky
