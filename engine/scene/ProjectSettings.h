#pragma once
// Settings of the whole game, from <content>/project.json (all optional):
//   {"fixedStep": 0.02}   the length of a fixed step in seconds of game time, above 0, at most 1
// A missing file means every default; a bad value is a fault and its default stands.
#include <filesystem>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/ContentFault.h"

namespace sky {

struct ProjectSettings {
  double fixedStep = Time::kDefaultFixedStep;

  static std::filesystem::path file(const std::filesystem::path& contentDir) { return contentDir / "project.json"; }
  static ProjectSettings read(const std::filesystem::path& contentDir, std::vector<ContentFault>& faults);
};

}  // namespace sky
