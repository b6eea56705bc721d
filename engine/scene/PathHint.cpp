/*
 * Explains a failed path by testing ever longer prefixes until one is missing; the last name goes
 * untested, as the caller has already failed to find the whole path.
 */
#include "engine/scene/PathHint.h"

#include "engine/core/Scene.h"

namespace sky {

std::string whyNoObjectAt(const std::vector<std::unique_ptr<SceneObject>>& roots, const std::string& path) {
  if (path.empty() || path.front() != '/') return "a path starts with '/' and the name of a root object";
  std::string found;
  std::size_t end = 0;
  while ((end = path.find('/', end + 1)) != std::string::npos) {
    if (!Scene::findPathIn(roots, path.substr(0, end))) break;
    found = path.substr(0, end);
  }
  // For "/A/B/C" where only "/A" exists, from is 3 and missing is "B".
  const std::size_t from = found.size() + 1;
  const std::size_t next = path.find('/', from);
  const std::string missing = path.substr(from, next == std::string::npos ? std::string::npos : next - from);
  if (found.empty()) return "there is no root object \"" + missing + "\"";
  return found + " has no child \"" + missing + "\"";
}

}  // namespace sky
