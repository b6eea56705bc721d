#pragma once
// Builds detached object trees from content: names, tags, active flags, transforms, children,
// components and their fields, through the components' descriptions. A file is built from the
// JSON reader's events as they come, with no document of the whole file: only each value read
// whole (a name, a transform, a field's value) is held, and an object's or component's keys
// given before its "name" or "type" wait for it. Fields that refer to
// something (objects, components, templates, button bindings) are collected while building and
// set by resolve() once every tree exists, so a reference may point further down the file or
// into another included file. Nothing is attached and no component is called: the caller
// attaches the trees (or throws them away) when the faults are known.
//
// Files: a scene, or a part a scene includes, is {"objects": [...]}; a template is
// {"object": {...}}. docs/CONTENT.md describes every key.
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/scene/ContentFault.h"
#include "engine/scene/ContentJson.h"
#include "engine/scene/JsonPlace.h"

namespace sky {

class Component;
class Scene;
class SceneLoader;
class SceneObject;
struct FieldDesc;

class TreeBuilder {
 public:
  using json = ContentJson;
  using Place = JsonPlace;
  using Path = std::filesystem::path;

  // Files inside each other, the scene or template itself counted; parts one load may read,
  // the same part counted each time it is included.
  static constexpr std::size_t kMaxIncludeChain = 16;
  static constexpr int kMaxPartsPerLoad = 256;
  // Objects and components one load may build: a hundred times the largest scene's, low enough
  // that no set of files can take the game's memory.
  static constexpr int kMaxBuiltPerLoad = 100000;
  // Faults one load lists; past that, one more says there are more.
  static constexpr std::size_t kMaxFaults = 200;

  TreeBuilder(Scene& scene, SceneLoader& loader) : scene_(scene), loader_(loader) {}

  // The objects of a scene file, as roots; the same from the file's text.
  void readScene(const Path& file);
  void readSceneText(std::string_view text, const Path& file);
  // The one object tree of a template file.
  void readTemplate(const Path& file);
  // Sets every reference field now that all trees exist. Paths start at these roots.
  void resolve();

  std::vector<std::unique_ptr<SceneObject>>& roots() { return roots_; }
  std::vector<ContentFault>& faults() { return faults_; }
  // Every file read, the included parts too.
  const std::set<Path>& filesRead() const { return filesRead_; }

 private:
  // An object built, under its name: where it came from, for the message about a twin.
  struct Named {
    SceneObject* object;
    const Path* file;   // in files_
    const Place* at;    // in places_
  };
  struct Deferred {
    Component* component;
    const FieldDesc* field;
    std::string where;  // "/Hero, Level5Complete.FPickCube"
    json value;
    Path file;
    std::string at;     // the value's JSON pointer
  };

  class Reader;
  enum class FileIs { Scene, Part, Template };

  // The file and the places of objects and lists of them, kept for the whole load (see Named).
  const Path& keepFile(const Path& file) { return files_.emplace_back(file); }
  const Place& keepPlace(const Place& place) { return places_.emplace_back(place); }

  // One file's text: a scene's or a part's objects go under parent (null: the roots).
  void readFile(std::string_view text, const Path& file, FileIs is, SceneObject* parent);
  void readInclude(const json& name, const Path& file, const Place& at, SceneObject* parent);
  void readTransform(const json& t, SceneObject& object, const Path& file, const Place& at);
  // Faults every key of o that is not known.
  void checkKeys(const json& o, std::initializer_list<std::string_view> known, const Path& file, const Place& at);

  void resolveField(const Deferred& d);
  // The object at the path the value gives; null for an explicit null. False on a fault.
  bool objectAt(const json& value, const Deferred& d, const Place& at, SceneObject*& out);
  // The same, as a reference (empty for null).
  bool objectRefAt(const json& value, const Deferred& d, const Place& at, ObjectRef& out);
  bool componentAt(const json& value, const Deferred& d, const Place& at, Ref<Component>& out);
  bool templateNamed(const json& value, const Deferred& d, const Place& at, TemplateRef& out);
  bool binding(const json& value, const Deferred& d, const Place& at, HandlerBinding& out);

  void fault(const Path& file, const Place& at, std::string message) { fault(file, at.text(), std::move(message)); }
  void fault(const Path& file, std::string pointer, std::string message);
  static std::string tooMuchToBuild();
  bool faultsFull() const { return faults_.size() >= kMaxFaults; }
  SceneObject* findPath(std::string_view path) const;

  Scene& scene_;
  SceneLoader& loader_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Deferred> deferred_;
  // The names taken under each parent (null: the roots), so a twin is found in O(1).
  std::unordered_map<const SceneObject*, std::unordered_map<std::string_view, Named>> namesUnder_;
  // Stable homes for what Named points at.
  std::deque<Path> files_;
  std::deque<Place> places_;
  std::vector<Path> including_;  // the chain of files being read, to catch include loops
  std::set<Path> filesRead_;
  int partsRead_ = 0;
  int built_ = 0;
  std::vector<ContentFault> faults_;
};

}  // namespace sky
