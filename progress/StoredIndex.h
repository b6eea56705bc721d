#pragma once
// A stored value used as an index into one of the scene's lists ("CurrentDriver" into the
// costume materials, "SelectedCar" into the playable characters). The store can hold anything
// (an older install, an edited file, a menu list longer than the scene's), so a value outside
// the list picks the first entry and says so in the log instead of reading past the end.
#include <cstddef>
#include <optional>
#include <string_view>

namespace sky {

class Log;
class StoredSettings;

// The index to use for `count` entries; none when the list is empty (also logged).
std::optional<std::size_t> storedIndex(StoredSettings& store, Log& log, std::string_view key, std::size_t count);

}  // namespace sky
