/*
 * Loads scenes and templates through TreeBuilder in a fixed order: read, resolve, check the
 * faults, hand over. A scene's roots are attached only after a build without faults, while a
 * template's tree is captured as the prototype that later instantiations copy. templates_ is a
 * cache shared by scene loads and by templates that name other templates, so findTemplate can be
 * entered again from inside its own trial build. checkAll runs these same paths over the whole
 * content folder.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/TreeBuilder.h"

namespace sky {

namespace {

// A scene or template name is a file name without its extension, nothing that leaves the folder.
bool plainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// A missing folder gives an empty list, not an exception. Directory order is unspecified, so the
// sort keeps reports in the same order from run to run.
std::vector<std::filesystem::path> jsonFilesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::shared_ptr<SceneLoader> SceneLoader::create(Path contentDir) {
  return std::shared_ptr<SceneLoader>(new SceneLoader(std::move(contentDir)));
}

std::vector<ContentFault> SceneLoader::load(Scene& scene, const std::string& name) {
  return load(scene, name, nullptr);
}

std::vector<ContentFault> SceneLoader::load(Scene& scene, const std::string& name, std::set<Path>* filesRead) {
  std::vector<ContentFault> faults;
  if (!checkSceneName(name, faults)) return faults;
  return build(scene, sceneFile(name), nullptr, filesRead);
}

std::vector<ContentFault> SceneLoader::loadText(Scene& scene, const std::string& name, std::string_view text) {
  std::vector<ContentFault> faults;
  if (!checkSceneName(name, faults)) return faults;
  return build(scene, sceneFile(name), &text, nullptr);
}

bool SceneLoader::checkSceneName(const std::string& name, std::vector<ContentFault>& faults) const {
  if (plainName(name)) return true;
  faults.push_back({(dir_ / "scenes").string(), "", "\"" + name + "\" is not a scene name"});
  return false;
}

std::vector<ContentFault> SceneLoader::build(Scene& scene, const Path& file, const std::string_view* text,
                                             std::set<Path>* filesRead) {
  std::vector<ContentFault> faults;
  TreeBuilder builder(scene, *this);
  if (text)
    builder.readSceneText(*text, file);
  else
    builder.readScene(file);
  // References wait until all the files are read, as a path may name an object that comes later.
  builder.resolve();
  // Copied out even when there are faults, so checkAll does not also report the parts of a faulty
  // scene as included by none.
  if (filesRead) filesRead->insert(builder.filesRead().begin(), builder.filesRead().end());
  // With faults the built roots are destroyed along with builder, before anything was attached to
  // the scene.
  if (!builder.faults().empty()) return std::move(builder.faults());
  for (auto& root : builder.roots()) scene.attach(std::move(root));
  return faults;
}

SceneManager::Source SceneLoader::source() {
  // The lambda owns a shared_ptr to the loader, so a source still in use keeps it alive.
  return [self = shared_from_this()](Scene& scene, const std::string& name) -> std::optional<std::string> {
    const auto faults = self->load(scene, name);
    if (faults.empty()) return std::nullopt;
    if (faults.size() == 1) return faults.front().text();
    std::string out = std::to_string(faults.size()) + " faults:";
    for (const auto& f : faults) out += "\n  " + f.text();
    return out;
  };
}

TemplateRef SceneLoader::findTemplate(const std::string& name, Scene& scene, std::vector<ContentFault>& faults) {
  // Gives null without a fault; TreeBuilder::templateNamed reports it at the field that used the
  // name.
  if (!plainName(name)) return nullptr;
  TemplateEntry& entry = templates_[name];  // map entries stay put while others are added
  if (!entry.read) {
    // Marked before the trial build so that a cycle ends: if A names B and B names A, the inner
    // lookup of A skips this block and gets entry.made, its fault list being still empty.
    entry.read = true;
    const Path file = templateFile(name);
    // Made before the trial build, so a template that names itself finds itself. It holds
    // the loader weakly: the prototype may hold the template, and nothing may hold itself.
    entry.made = std::make_shared<Template>(name, [weak = weak_from_this(), name](Scene& s) {
      std::unique_ptr<SceneObject> tree;
      if (auto self = weak.lock()) {
        const auto it = self->templates_.find(name);
        if (it != self->templates_.end() && it->second.prototype) tree = it->second.prototype->instantiate(s);
      }
      // There is no prototype while the trial build runs or after a faulty one, and no loader once
      // it is destroyed.
      if (!tree) {
        s.runtime().log().note("error: template \"" + name + "\" could not be built; an empty object stands in");
        tree = s.createDetached(name);
      }
      return tree;
    });
    TreeBuilder trial(scene, *this);
    trial.readTemplate(file);
    trial.resolve();
    entry.faults = std::move(trial.faults());
    // The checked tree becomes the prototype every instance is copied from.
    if (entry.faults.empty() && !trial.roots().empty()) entry.prototype = TemplatePrototype::capture(*trial.roots().front());
  }
  // The faults stay with the entry and are given again to each caller that names the template,
  // without a second read.
  faults.insert(faults.end(), entry.faults.begin(), entry.faults.end());
  return entry.faults.empty() ? entry.made : nullptr;
}

SceneLoader::CheckReport SceneLoader::checkAll(Runtime& runtime) {
  CheckReport report;
  const Path scenes = dir_ / "scenes";
  std::error_code ec;
  if (!std::filesystem::is_directory(scenes, ec)) {
    report.faults.push_back({scenes.string(), "", "no scenes folder"});
    return report;
  }
  std::set<Path> included;
  for (const auto& file : jsonFilesIn(scenes)) {
    Scene scratch(runtime, file.stem().string());
    auto faults = load(scratch, file.stem().string(), &included);
    report.faults.insert(report.faults.end(), faults.begin(), faults.end());
    ++report.scenes;
  }
  for (auto it = std::filesystem::recursive_directory_iterator(scenes, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const Path& p = it->path();
    // Files directly in the folder are scenes, loaded above; those in subfolders count as parts.
    // The included set holds normalised paths, so the lookup normalises too.
    if (!it->is_regular_file() || p.extension() != ".json" || p.parent_path() == scenes) continue;
    if (!included.count(p.lexically_normal()))
      report.faults.push_back({p.string(), "", "no scene includes this part (a missing \"include\"?)"});
  }
  Scene scratch(runtime, "templates");
  for (const auto& file : jsonFilesIn(dir_ / "templates")) {
    findTemplate(file.stem().string(), scratch, report.faults);
    ++report.templates;
  }
  return report;
}

}  // namespace sky
