/*
 * Reads the project file into settings that start at their defaults, so an early return or a
 * rejected value still yields usable settings, and problems are appended to faults instead of
 * thrown.
 */
#include "engine/scene/ProjectSettings.h"

#include "engine/scene/FieldReader.h"
#include "engine/scene/JsonFile.h"

namespace sky {

ProjectSettings ProjectSettings::read(const std::filesystem::path& contentDir, std::vector<ContentFault>& faults) {
  ProjectSettings settings;
  const auto path = file(contentDir);
  std::error_code ec;
  // With the error_code form a path that cannot be examined counts as missing and does not throw.
  if (!std::filesystem::exists(path, ec)) return settings;
  const auto doc = JsonFile::read(path, faults);
  if (!doc) return settings;
  if (!doc->is_object()) {
    faults.push_back({path.string(), "", "wants {\"fixedStep\": seconds}, got " + FieldReader::describe(*doc)});
    return settings;
  }
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    if (it.key() != "fixedStep") {
      faults.push_back({path.string(), "/" + it.key(), "unknown key \"" + it.key() + "\" (known here: fixedStep)"});
      continue;
    }
    const auto& v = it.value();
    // Zero and 1.5 are refused, 1 itself passes.
    if (v.is_number() && v.get<double>() > 0.0 && v.get<double>() <= 1.0)
      settings.fixedStep = v.get<double>();
    else
      faults.push_back({path.string(), "/fixedStep",
                        "wants seconds above 0 and at most 1, got " + FieldReader::describe(v) + "; using 0.02"});
  }
  return settings;
}

}  // namespace sky
