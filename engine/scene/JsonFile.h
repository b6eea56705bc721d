#pragma once
// Reading one content file as JSON: a missing file, an unreadable one or text that is not
// valid JSON becomes a fault naming the file (and the line and column of the syntax error).
#include <filesystem>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/ContentFault.h"

namespace sky {

class JsonFile {
 public:
  static std::optional<nlohmann::json> read(const std::filesystem::path& file, std::vector<ContentFault>& faults);
};

}  // namespace sky
