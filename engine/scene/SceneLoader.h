#pragma once
// The scene loader: scenes from <content>/scenes/<name>.json (with the parts they include),
// templates from <content>/templates/<name>.json. A scene is built detached, every field set
// through its component's description and every reference resolved, and only then attached to
// the scene, before it goes live: components wake with their fields set. Any fault stops the
// load, nothing of the new scene is kept, and every fault found is listed with its file and
// JSON pointer.
//
// A template is read and checked the first time a scene (or another template) names it, and
// kept for the run as a prototype (TemplatePrototype): each instantiation copies it, with no
// file read and no check. References inside a template start at the template's own root object.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TemplatePrototype.h"
#include "engine/scene/ContentFault.h"

namespace sky {

class Runtime;
class Scene;
class SceneObject;

class SceneLoader : public std::enable_shared_from_this<SceneLoader> {
 public:
  using Path = std::filesystem::path;

  static std::shared_ptr<SceneLoader> create(Path contentDir);

  const Path& contentDir() const { return dir_; }
  Path sceneFile(const std::string& name) const { return dir_ / "scenes" / (name + ".json"); }
  Path templateFile(const std::string& name) const { return dir_ / "templates" / (name + ".json"); }

  // Fills a scene that is not live yet. With faults the scene is left as it was.
  std::vector<ContentFault> load(Scene& scene, const std::string& name);
  // The same from a scene's text instead of its file; includes are found beside the file the
  // scene name gives.
  std::vector<ContentFault> loadText(Scene& scene, const std::string& name, std::string_view text);
  // What SceneManager::setSource takes: loads by name read these files.
  SceneManager::Source source();
  // The template called name, or null with its faults added. Read and checked once, building
  // a trial tree in scene that is thrown away.
  TemplateRef findTemplate(const std::string& name, Scene& scene, std::vector<ContentFault>& faults);

  struct CheckReport {
    int scenes = 0;
    int templates = 0;
    std::vector<ContentFault> faults;
  };
  // Every scene and every template, each built into a scratch scene and thrown away; also a
  // part file under scenes/ that no scene includes.
  CheckReport checkAll(Runtime& runtime);

 private:
  explicit SceneLoader(Path contentDir) : dir_(std::move(contentDir)) {}
  struct TemplateEntry {
    bool read = false;
    TemplateRef made;
    std::shared_ptr<const TemplatePrototype> prototype;
    std::vector<ContentFault> faults;
  };
  std::vector<ContentFault> load(Scene& scene, const std::string& name, std::set<Path>* filesRead);
  bool checkSceneName(const std::string& name, std::vector<ContentFault>& faults) const;
  // The scene file, or the text given for it.
  std::vector<ContentFault> build(Scene& scene, const Path& file, const std::string_view* text,
                                  std::set<Path>* filesRead);

  Path dir_;
  std::map<std::string, TemplateEntry, std::less<>> templates_;
};

}  // namespace sky
