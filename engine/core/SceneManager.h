#pragma once
// The build list and scene loads. A load by name or by build-list index is a request; the
// last request of a frame wins and the runtime carries it out at the frame's end. Where a
// scene comes from: a builder (a scene made in code, for tests and tools) or the source (the
// content's scene files, through the scene loader).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class Scene;

class SceneManager {
 public:
  // Fills the scene, or returns an error message saying what was wrong and where.
  using Source = std::function<std::optional<std::string>(Scene& scene, const std::string& name)>;
  using Builder = std::function<void(Scene&)>;

  void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  int indexOf(std::string_view name) const;

  // Scenes built by code; consulted before the source.
  void addBuilder(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }
  void setSource(Source source) { source_ = std::move(source); }
  std::optional<std::string> fill(Scene& scene, const std::string& name) const;
  bool knows(const std::string& name) const;

  void load(std::string_view name) { request_ = std::string(name); }
  // Returns false (and requests nothing) for an index outside the build list.
  bool load(int index);
  const std::optional<std::string>& request() const { return request_; }
  std::optional<std::string> takeRequest();

 private:
  std::vector<std::string> buildList_;
  std::map<std::string, Builder, std::less<>> builders_;
  Source source_;
  std::optional<std::string> request_;
};

}  // namespace sky
