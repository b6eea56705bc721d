/*
 * Holds one pending scene request, which a later load overwrites and takeRequest hands over, and
 * fills a scene by name from its builder or, without one, from the source.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace sky {

int SceneManager::indexOf(std::string_view name) const {
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

bool SceneManager::load(int index) {
  if (index < 0 || index >= static_cast<int>(buildList_.size())) return false;
  request_ = buildList_[static_cast<std::size_t>(index)];
  return true;
}

std::optional<std::string> SceneManager::takeRequest() {
  auto r = std::move(request_);
  // A moved-from optional still counts as holding a value, so without the reset the request would
  // be taken again.
  request_.reset();
  return r;
}

bool SceneManager::knows(const std::string& name) const { return builders_.count(name) || source_; }

std::optional<std::string> SceneManager::fill(Scene& scene, const std::string& name) const {
  if (auto it = builders_.find(name); it != builders_.end()) {
    it->second(scene);
    return std::nullopt;
  }
  if (source_) return source_(scene, name);
  return "no scene called \"" + name + "\"";
}

}  // namespace sky
