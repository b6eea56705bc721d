/*
 * Turns JSON text into a detached object tree in two phases. While reading, Reader takes the
 * parser's events, builds an object or component as soon as its name or type is known, follows
 * includes with a nested Reader, sets plain fields at once and puts reference fields aside in
 * deferred_. resolve() then looks those up, when all objects exist. Faults go to one capped list
 * instead of stopping the build, so a load can report many; SceneLoader attaches the roots only if
 * that list is empty.
 */
#include "engine/scene/TreeBuilder.h"

#include <algorithm>
#include <cassert>
#include <span>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/JsonValueBuilder.h"
#include "engine/scene/PathHint.h"
#include "engine/scene/SceneLoader.h"

namespace sky {

namespace {

using json = ContentJson;

// An empty list reads "none", so a component without fields still gets a whole message, such as
// "its fields: none".
std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

std::string fieldNames(const ComponentType& type) {
  std::vector<std::string> names;
  for (const auto& f : type.fields()) names.push_back(f.name);
  return joined(names);
}

std::string handlerNames(const ComponentType& type) {
  std::vector<std::string> names;
  for (const auto& h : type.handlers()) names.push_back(h.name);
  return joined(names);
}

std::string unknownKey(const std::string& key, std::span<const std::string_view> known) {
  return "unknown key \"" + key + "\" (known here: " + joined(std::vector<std::string>(known.begin(), known.end())) + ")";
}

// "/Gameplay/L2" for a child of that object, "the scene root" for a root.
std::string placeOf(const SceneObject* parent) { return parent ? parent->path() : std::string("the scene root"); }

}  // namespace

std::string TreeBuilder::tooMuchToBuild() {
  return "one load builds more than " + std::to_string(kMaxBuiltPerLoad) + " objects and components";
}

void TreeBuilder::fault(const Path& file, std::string pointer, std::string message) {
  if (faultsFull()) return;
  // The last free slot goes to a notice that the list was cut, so a badly broken file cannot grow
  // it without end.
  if (faults_.size() + 1 == kMaxFaults) {
    faults_.push_back({file.string(), std::move(pointer), "and more faults, not listed: fix these first"});
    return;
  }
  ContentFault f{file.string(), std::move(pointer), std::move(message)};
  // The same fault can come more than once: a faulty template named by two fields hands over its
  // stored faults both times (templateNamed).
  for (const auto& known : faults_)
    if (known.file == f.file && known.pointer == f.pointer && known.message == f.message) return;
  faults_.push_back(std::move(f));
}

// For values that were taken whole, such as transforms and bindings. Keys of the file's structure
// are checked by Reader::keyed as they arrive.
void TreeBuilder::checkKeys(const json& o, std::initializer_list<std::string_view> known, const Path& file,
                            const Place& at) {
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
    fault(file, at / it.key(), unknownKey(it.key(), {known.begin(), known.end()}));
  }
}

// --- reading -------------------------------------------------------------------------------

// The reader's events for one file, built from as they come. Each list or object of the file's
// structure (the file's object, lists of objects and components, an object, a component, its
// fields) is a frame; any other value is taken whole and handed to the frame it belongs to.
class TreeBuilder::Reader final : public json::json_sax_t {
 public:
  Reader(TreeBuilder& builder, const Path& file, FileIs is, SceneObject* parent)
      : b_(builder), file_(file), fileIs_(is), parent_(parent) {
    // A frame is an open list or object, so the reader's depth limit bounds them: they never move.
    frames_.reserve(JsonFile::kMaxDepth + 1);
  }

  // The scalar events differ only in what they feed to whole_; plain() and taken() decide where
  // the finished value goes.
  bool null() override { return plain([](JsonValueBuilder& v) { return v.null(); }); }
  bool boolean(bool x) override { return plain([x](JsonValueBuilder& v) { return v.boolean(x); }); }
  bool number_integer(number_integer_t x) override {
    return plain([x](JsonValueBuilder& v) { return v.number_integer(x); });
  }
  bool number_unsigned(number_unsigned_t x) override {
    return plain([x](JsonValueBuilder& v) { return v.number_unsigned(x); });
  }
  bool number_float(number_float_t x, const string_t& s) override {
    return plain([&](JsonValueBuilder& v) { return v.number_float(x, s); });
  }
  bool string(string_t& x) override { return plain([&](JsonValueBuilder& v) { return v.string(x); }); }
  bool binary(binary_t& x) override { return plain([&](JsonValueBuilder& v) { return v.binary(x); }); }
  // framed() is asked first. If it opens a frame the event is used up; otherwise the short circuit
  // fails over to whole_, which collects the bracket as part of a value.
  bool start_object(std::size_t n) override { return framed(Open::Object) || whole_.start_object(n); }
  bool start_array(std::size_t n) override { return framed(Open::List) || whole_.start_array(n); }
  bool end_object() override {
    // While a value is being taken, a closing bracket belongs to it and not to a frame. Only when
    // its outermost bracket closes does taken() pass it on.
    if (taking_) return whole_.end_object() && taken();
    closeObject();
    return true;
  }
  bool end_array() override {
    if (taking_) return whole_.end_array() && taken();
    frames_.pop_back();
    return true;
  }
  bool key(string_t& name) override {
    if (taking_) return whole_.key(name);
    keyed(frames_.back(), std::move(name));
    return true;
  }
  // Returning false ends the parse; readFile then takes back the faults and deferred fields that
  // the text had added.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Include is not opened as such: an entry of a list of objects starts as Object, and keyed()
  // changes it when its first key is "include".
  enum class Is { Top, ObjectList, Object, Include, Component, Fields, ComponentList };
  enum class Open { Object, List };
  // A value given before the object's name or the component's type.
  struct Waiting {
    std::string key;
    int known;
    json value;
  };
  // A frame lives from its opening bracket to its closing one, and the last in frames_ is the
  // innermost structure being read. It remembers what the next value means through key and known.
  struct Frame {
    Is is;
    const Place* at;  // kept (see Named) for the file's lists of objects and their objects
    Place own;        // at, where it is not kept
    SceneObject* parent = nullptr;  // lists of objects and objects: where the objects go
    SceneObject* object = nullptr;  // an object once named; a component's or its fields' owner
    Component* component = nullptr;
    std::size_t entries = 0;  // lists: entries begun
    bool inList = false;      // an object: an entry of a list, so it may be an include
    bool keyed = false;       // an object: a key given
    bool dropped = false;     // an object or component that is not built: its values are dropped
    unsigned given = 0;       // the known keys given, a bit each
    std::string key;          // the key whose value is read
    int known = -1;           // its place among the known keys; -1: its value is dropped
    // Fields frames use this list in place of the given bits, since a component's fields have no
    // fixed key list here; known is then an index into it.
    std::vector<const FieldDesc*> fieldsGiven;
    std::vector<Waiting> waiting;
  };

  // A key's place in these arrays becomes Frame::known, so the object and component arrays must
  // keep the order of the enums below: "transform" is the fourth name and kTransform is 3. A part
  // file uses the same "objects" key as a scene.
  static std::span<const std::string_view> knownKeys(Is is, FileIs file) {
    static constexpr std::string_view scene[] = {"objects"};
    static constexpr std::string_view templateFile[] = {"object"};
    static constexpr std::string_view object[] = {"name", "tag", "active", "transform", "components", "children"};
    static constexpr std::string_view include[] = {"include"};
    static constexpr std::string_view component[] = {"type", "enabled", "fields"};
    switch (is) {
      case Is::Top: return file == FileIs::Template ? templateFile : scene;
      case Is::Object: return object;
      case Is::Include: return include;
      case Is::Component: return component;
      default: return {};
    }
  }
  // Known keys, by their place in knownKeys.
  enum { kName, kTag, kActive, kTransform, kComponents, kChildren };
  enum { kType, kEnabled, kFields };

  Frame& push(Is is, const Place* kept, Place own = Place()) {
    // Callers hold references to earlier frames, and at may point to a frame's own member, so a
    // reallocation of frames_ would leave both dangling.
    assert(frames_.size() < frames_.capacity());
    Frame& f = frames_.emplace_back();
    f.is = is;
    f.own = own;
    // Places that Named entries go on pointing to after the frame closes are passed in as kept.
    // The others live in the frame itself.
    f.at = kept ? kept : &f.own;
    return f;
  }
  void fault(const Place& at, std::string message) { b_.fault(file_, at, std::move(message)); }

  // A plain value is always taken whole.
  template <class Feed>
  bool plain(Feed feed) {
    // Inside a value being taken, a scalar is just one more piece and must not count as an entry
    // of the enclosing frame. Outside one, it starts and completes a value within this call.
    if (!taking_) entryBegins();
    taking_ = true;
    return feed(whole_) && taken();
  }
  bool taken() {
    if (!whole_.complete()) return true;
    // Cleared before took(), because a name or type may set off replay(), which calls the event
    // methods again and needs them to start from the frames.
    taking_ = false;
    took(whole_.take());
    return true;
  }
  void entryBegins() {
    if (!frames_.empty() && (frames_.back().is == Is::ObjectList || frames_.back().is == Is::ComponentList))
      ++frames_.back().entries;
  }
  // entries is raised when an entry begins, so the one being read has index entries - 1: the first
  // gives 0, matching its JSON pointer. Call it only after entryBegins().
  std::size_t entry(const Frame& list) const { return list.entries - 1; }
  // A list or object begins: true when it opens a frame, false when it is to be taken whole.
  bool framed(Open open) {
    if (taking_) return false;
    // Counted before opens(), which builds the new frame's place from entry().
    entryBegins();
    if (opens(open)) return true;
    taking_ = true;
    return false;
  }

  // Whether a list or object that begins here is a frame of the file's structure; if so, opens it.
  bool opens(Open open) {
    // The outermost bracket must be an object. A list there is taken whole, and took() reports it
    // when it ends.
    if (frames_.empty()) {
      if (open != Open::Object) return false;
      push(Is::Top, nullptr).parent = parent_;
      return true;
    }
    Frame& f = frames_.back();
    // Values inside a dropped object or component are still consumed, then thrown away by took(),
    // so reading goes on behind it.
    if (f.dropped) return false;
    switch (f.is) {
      case Is::Top:
        // The top object has one known key, index 0. An unknown or repeated key leaves known at
        // -1, and its value is taken whole and ignored.
        if (f.known != 0) return false;
        if (fileIs_ != FileIs::Template && open == Open::List) {
          SceneObject* parent = f.parent;
          push(Is::ObjectList, &b_.keepPlace(*f.at / "objects")).parent = parent;
          return true;
        }
        if (fileIs_ == FileIs::Template && open == Open::Object) {
          push(Is::Object, &b_.keepPlace(*f.at / "object"));
          return true;
        }
        // The wrong shape is not reported here: false sends the value to took(), which can
        // describe it in the message.
        return false;
      case Is::ObjectList:
        if (open == Open::Object) {
          SceneObject* parent = f.parent;
          Frame& o = push(Is::Object, &b_.keepPlace(*f.at / entry(f)));
          o.parent = parent;
          o.inList = true;
          return true;
        }
        return false;
      case Is::Object:
        // "components" or "children" given before the name have no object to go to yet. They are
        // taken whole, wait in the frame, and open their frames when replay() feeds them back.
        if (!f.object || open != Open::List) return false;
        if (f.known == kComponents) {
          SceneObject* object = f.object;
          push(Is::ComponentList, nullptr, *f.at / "components").object = object;
          return true;
        }
        if (f.known == kChildren) {
          SceneObject* object = f.object;
          push(Is::ObjectList, &b_.keepPlace(*f.at / "children")).parent = object;
          return true;
        }
        return false;
      case Is::ComponentList:
        if (open == Open::Object) {
          SceneObject* object = f.object;
          push(Is::Component, nullptr, *f.at / entry(f)).object = object;
          return true;
        }
        return false;
      case Is::Component: {
        // In the same way "fields" given before "type" waits, because the field descriptions come
        // from the component's type. A Fields frame therefore has both its object and its
        // component set.
        if (!f.component || f.known != kFields || open != Open::Object) return false;
        SceneObject* object = f.object;
        Component* component = f.component;
        Frame& fields = push(Is::Fields, nullptr, *f.at / "fields");
        fields.object = object;
        fields.component = component;
        return true;
      }
      // The value of a field or of an include is not structure, so lists and objects there are
      // taken whole.
      default: return false;
    }
  }

  void keyed(Frame& f, std::string name) {
    f.key = std::move(name);
    // Stays -1 unless the key proves to be known and new, so the value after a rejected key is
    // dropped without a second fault.
    f.known = -1;
    if (f.is == Is::Fields) return fieldKeyed(f);
    // Only the first key of a list entry can make it an include. After another key, or in a
    // template's root object, "include" is reported as unknown.
    if (f.is == Is::Object && f.inList && !f.keyed && f.key == "include") f.is = Is::Include;
    f.keyed = true;
    const auto known = knownKeys(f.is, fileIs_);
    const auto k = std::find(known.begin(), known.end(), f.key);
    if (k == known.end()) {
      fault(*f.at / f.key, unknownKey(f.key, known));
      return;
    }
    const int index = static_cast<int>(k - known.begin());
    // One bit for each known key: "tag" has index 1, so its bit is 2, and a second "tag" finds it
    // set. The first value given stands.
    if (f.given & (1u << index)) {
      fault(*f.at / f.key, "\"" + f.key + "\" is given twice here (each key is given once)");
      return;
    }
    f.given |= 1u << index;
    f.known = index;
  }
  void fieldKeyed(Frame& f) {
    const ComponentType& type = f.component->type();
    const FieldDesc* field = type.findField(f.key);
    if (!field) {
      fault(*f.at / f.key, f.object->path() + ": " + type.name() + " has no field \"" + f.key + "\" (its fields: " +
                               fieldNames(type) + ")");
      return;
    }
    // Compared by description, so a repeat is caught whatever fields came between. The first value
    // stands, and the second is dropped as known is still -1.
    if (std::find(f.fieldsGiven.begin(), f.fieldsGiven.end(), field) != f.fieldsGiven.end()) {
      fault(*f.at / f.key, f.object->path() + ", " + type.name() + "." + f.key + " is given twice");
      return;
    }
    f.fieldsGiven.push_back(field);
    f.known = static_cast<int>(f.fieldsGiven.size() - 1);
  }

  // A value taken whole, for the frame it belongs to.
  void took(json value) {
    // No frame is open, so the whole file was a single scalar or a list.
    if (frames_.empty()) {
      fault(Place(), (fileIs_ == FileIs::Template ? "wants {\"object\": {...}}, got " : "wants {\"objects\": [...]}, got ") +
                         FieldReader::describe(value));
      return;
    }
    Frame& f = frames_.back();
    if (f.dropped) return;
    switch (f.is) {
      case Is::Top:
        // A value of the right shape has opened a frame in opens(), so what arrives here for the
        // known key is of the wrong kind.
        if (f.known != 0) return;
        if (fileIs_ == FileIs::Template)
          fault(*f.at / "object", "wants an object ({\"name\": ...}), got " + FieldReader::describe(value));
        else
          fault(*f.at / "objects", "wants a list of objects, got " + FieldReader::describe(value));
        return;
      case Is::ObjectList:
        fault(*f.at / entry(f), "wants an object ({\"name\": ...}) or an include, got " + FieldReader::describe(value));
        return;
      case Is::ComponentList:
        fault(*f.at / entry(f), "wants a component ({\"type\": ...}), got " + FieldReader::describe(value));
        return;
      case Is::Include:
        // Any other key in the entry was already reported by keyed(). The included file's objects
        // go under the parent that the entry itself would have had.
        if (f.known == 0) b_.readInclude(value, file_, *f.at, f.parent);
        return;
      case Is::Object: return objectValue(f, std::move(value));
      case Is::Component: return componentValue(f, std::move(value));
      case Is::Fields: return fieldValue(f, std::move(value));
    }
  }

  // True when the value of an object's or component's key is not read now: its key is dropped
  // (unknown or given twice), or it came before the name or type that builds the thing and
  // waits for it (replay).
  bool notNow(Frame& f, bool built, json& value) {
    if (f.known < 0) return true;
    if (built) return false;
    // Stored with its index, because keyed() has already checked the key and marked it as given;
    // replay() restores both without going through it again.
    f.waiting.push_back({f.key, f.known, std::move(value)});
    return true;
  }

  void objectValue(Frame& f, json value) {
    // Handled before notNow(), since this is the value the others wait for. A repeated name does
    // not come here: keyed() left known at -1.
    if (f.known == kName) return named(f, value);
    if (notNow(f, f.object != nullptr, value)) return;
    SceneObject& object = *f.object;
    const Place at = *f.at / f.key;
    switch (f.known) {
      case kTag:
        if (value.is_string() && !value.get_ref<const std::string&>().empty())
          object.setTag(value.get_ref<const std::string&>());
        else
          fault(at, "wants a non-empty string, got " + FieldReader::describe(value));
        break;
      case kActive:
        if (value.is_boolean())
          object.setActive(value.get<bool>());
        else
          fault(at, "wants true or false, got " + FieldReader::describe(value));
        break;
      case kTransform: b_.readTransform(value, object, file_, at); break;
      // A list would have opened a frame, now that the object exists, so this value is of another
      // kind; the same holds for children.
      case kComponents: fault(at, "wants a list of components, got " + FieldReader::describe(value)); break;
      case kChildren: fault(at, "wants a list of objects, got " + FieldReader::describe(value)); break;
    }
  }

  // The object is built once its name is known to be good; a bad one drops the object whole.
  void named(Frame& f, const json& name) {
    const Place at = *f.at / "name";
    // Set until all the checks pass, so each early return below leaves the object unbuilt and the
    // rest of its values, waiting ones included, ignored.
    f.dropped = true;
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
      fault(at, "an object needs a \"name\" (a non-empty string), got " + FieldReader::describe(name));
      return;
    }
    const std::string& n = name.get_ref<const std::string&>();
    if (n.find('/') != std::string::npos) {
      fault(at, "a name cannot hold '/' (paths use it): \"" + n + "\"");
      return;
    }
    // Paths must lead to one object: a second sibling of the same name is left out entirely.
    auto& siblings = b_.namesUnder_[f.parent];
    // The names belong to the builder and not to one file, so an included part is also checked
    // against siblings that came from other files. The first object's file and place are kept for
    // this message.
    if (const auto found = siblings.find(n); found != siblings.end()) {
      const Named& first = found->second;
      fault(at, "another object under " + placeOf(f.parent) + " is already called \"" + n + "\" (" +
                    first.file->string() + ": " + first.at->text() + "); sibling names must differ so paths are unique");
      return;
    }
    // Objects and components share this count across all files of the load. It goes on rising past
    // the limit, so that the fault is raised once, at the first one too many.
    if (++b_.built_ > kMaxBuiltPerLoad) {
      if (b_.built_ == kMaxBuiltPerLoad + 1) fault(*f.at, tooMuchToBuild());
      return;
    }
    auto tree = b_.scene_.createDetached(n);
    f.object = tree.get();
    f.dropped = false;
    siblings.emplace(f.object->name(), Named{f.object, &file_, f.at});  // the key views the object's own name
    // Put into the tree before the replay, so that messages about its components can give the
    // object's full path.
    if (f.parent)
      f.parent->adopt(std::move(tree));
    else
      b_.roots_.push_back(std::move(tree));
    replay(f);
  }

  void componentValue(Frame& f, json value) {
    if (f.known == kType) return typed(f, value);
    // Without a component yet, "enabled" and "fields" wait for the type, whichever order the file
    // gives them in.
    if (notNow(f, f.component != nullptr, value)) return;
    const Place at = *f.at / f.key;
    if (f.known == kEnabled) {
      if (value.is_boolean())
        f.component->setEnabled(value.get<bool>());
      else
        fault(at, "wants true or false, got " + FieldReader::describe(value));
    } else {
      // What is left is "fields" with something other than an object, since an object would have
      // opened a Fields frame.
      fault(at, "wants {\"field\": value, ...}, got " + FieldReader::describe(value));
    }
  }

  void typed(Frame& f, const json& typeName) {
    // As in named(): a component with a bad or unknown type stays dropped, and its fields are
    // passed over without faults of their own.
    f.dropped = true;
    // Set for certain, as a component list opens only under an object that has been built.
    const SceneObject& object = *f.object;
    if (!typeName.is_string()) {
      fault(*f.at / "type", object.path() + ": a component needs a \"type\" (a string)");
      return;
    }
    const ComponentType* type = ComponentRegistry::instance().find(typeName.get_ref<const std::string&>());
    if (!type) {
      fault(*f.at / "type", object.path() + ": " + ComponentRegistry::instance().unknownType(typeName.get<std::string>()));
      return;
    }
    if (++b_.built_ > kMaxBuiltPerLoad) {
      if (b_.built_ == kMaxBuiltPerLoad + 1) fault(*f.at, tooMuchToBuild());
      return;
    }
    f.component = &f.object->addComponent(*type);
    f.dropped = false;
    replay(f);
  }

  void fieldValue(Frame& f, json value) {
    if (f.known < 0) return;
    // fieldKeyed() appended the description and put its index in known.
    const FieldDesc& field = *f.fieldsGiven[static_cast<std::size_t>(f.known)];
    const Place at = *f.at / f.key;
    // Built only for a message or a reference: most fields need neither.
    const auto where = [&] { return f.object->path() + ", " + f.component->type().name() + "." + f.key; };
    if (FieldReader::isReference(field.kind)) {
      // The path may lead to an object not yet read, so the value is kept for resolve(). The place
      // is stored as text because it has to outlast this frame.
      b_.deferred_.push_back({f.component, &field, where(), std::move(value), file_, at.text()});
      return;
    }
    auto r = FieldReader::value(field, value);
    // The reader gives either a value of the field's kind or the text of what is wrong, which
    // completes the sentence begun by where().
    if (auto* v = std::get_if<FieldValue>(&r))
      field.set(*f.component, *v);
    else
      fault(at, where() + " " + std::get<std::string>(r));
  }

  // The values that waited for the name or type, as if they came now.
  void replay(Frame& f) {
    // For {"tag": "x", "name": "A"} the tag waits, "A" builds the object, and the tag is then set
    // here. Values are replayed in the order the file gave them.
    auto waiting = std::move(f.waiting);
    for (auto& w : waiting) {
      Frame& now = frames_.back();  // f, still: replaying a value leaves the frames as they were
      now.key = std::move(w.key);
      now.known = w.known;
      give(w.value);
    }
  }
  // Feeds a stored value through this reader's own event methods, so a waiting list of components
  // opens frames and reports places just as it would straight from the parser. It recurses once
  // for each level of nesting.
  void give(json& v) {
    switch (v.type()) {
      case json::value_t::object:
        start_object(v.size());
        for (auto it = v.begin(); it != v.end(); ++it) {
          // A copy, because key() takes a string it may move from, while the stored object's key
          // cannot be changed.
          string_t name = it.key();
          key(name);
          give(it.value());
        }
        end_object();
        break;
      case json::value_t::array:
        start_array(v.size());
        for (auto& e : v) give(e);
        end_array();
        break;
      case json::value_t::string: string(v.get_ref<string_t&>()); break;
      case json::value_t::binary: binary(v.get_binary()); break;
      case json::value_t::boolean: boolean(v.get<bool>()); break;
      case json::value_t::number_integer: number_integer(v.get<number_integer_t>()); break;
      case json::value_t::number_unsigned: number_unsigned(v.get<number_unsigned_t>()); break;
      case json::value_t::number_float: number_float(v.get<number_float_t>(), {}); break;
      default: null(); break;
    }
  }

  void closeObject() {
    Frame& f = frames_.back();
    // Bit 0 stands for "object" or "objects". It is set by the key alone, so a value of the wrong
    // shape is not also reported as missing.
    if (f.is == Is::Top && !(f.given & 1u))
      fault(Place(), fileIs_ == FileIs::Template ? "has no \"object\"" : "has no \"objects\" list");
    // A bad name has already been reported and left the object dropped; this is for an object that
    // ended with no name, whose waiting values now go with the frame. An empty {} in a list ends
    // here too.
    if (f.is == Is::Object && !f.object && !f.dropped) fault(*f.at, "an object needs a \"name\" (a non-empty string)");
    if (f.is == Is::Component && !f.component && !f.dropped)
      fault(*f.at, f.object->path() + ": a component needs a \"type\" (a string)");
    frames_.pop_back();
  }

  TreeBuilder& b_;
  const Path& file_;  // kept (see Named)
  const FileIs fileIs_;
  SceneObject* const parent_;
  std::vector<Frame> frames_;
  // The value being taken whole, while taking_.
  JsonValueBuilder whole_;
  bool taking_ = false;
};

void TreeBuilder::readScene(const Path& file) {
  std::vector<ContentFault> faults;
  if (const auto text = JsonFile::readText(file, faults)) return readFile(*text, file, FileIs::Scene, nullptr);
  // readFile would have recorded the file, so one that could not be read is recorded here, and the
  // list of files covers it as well.
  filesRead_.insert(file.lexically_normal());
  // Passed through fault() instead of being appended, so the limit and the check for repeats hold
  // for these too.
  for (auto& f : faults) fault(f.file, std::move(f.pointer), std::move(f.message));
}

void TreeBuilder::readSceneText(std::string_view text, const Path& file) { readFile(text, file, FileIs::Scene, nullptr); }

void TreeBuilder::readTemplate(const Path& file) {
  std::vector<ContentFault> faults;
  if (const auto text = JsonFile::readText(file, faults)) return readFile(*text, file, FileIs::Template, nullptr);
  filesRead_.insert(file.lexically_normal());
  for (auto& f : faults) fault(f.file, std::move(f.pointer), std::move(f.message));
}

void TreeBuilder::readFile(std::string_view text, const Path& file, FileIs is, SceneObject* parent) {
  const Path normal = file.lexically_normal();
  filesRead_.insert(normal);
  // including_ is the chain of files open at this moment, outermost first. readInclude uses it to
  // find loops, so the push must be matched by the pop at the end.
  including_.push_back(normal);
  // Text that is not JSON is told alone: what was built from its first part is not listed.
  const std::size_t faultsBefore = faults_.size();
  // Both lists grow only at their ends while the text is parsed, so the two sizes mark where this
  // file's share begins, with that of the parts it included.
  const std::size_t deferredBefore = deferred_.size();
  std::vector<ContentFault> unreadable;
  // The kept path is handed over, because Named entries point to it after this call has returned.
  Reader reader(*this, keepFile(file), is, parent);
  if (!JsonFile::parse(text, file, reader, unreadable)) {
    // Objects already built stay in the tree, but SceneLoader attaches no tree that has faults.
    // Deferred fields must go, or resolve() would add faults about paths the text never got to
    // define.
    faults_.erase(faults_.begin() + static_cast<std::ptrdiff_t>(faultsBefore), faults_.end());
    deferred_.erase(deferred_.begin() + static_cast<std::ptrdiff_t>(deferredBefore), deferred_.end());
    for (auto& f : unreadable) fault(f.file, std::move(f.pointer), std::move(f.message));
  }
  including_.pop_back();
}

void TreeBuilder::readInclude(const json& name, const Path& file, const Place& at, SceneObject* parent) {
  const Place where = at / "include";
  if (!name.is_string() || name.get<std::string>().empty()) {
    fault(file, where, "wants the path of a file, relative to this one, got " + FieldReader::describe(name));
    return;
  }
  const Path relative = name.get<std::string>();
  if (relative.is_absolute()) {
    fault(file, where, "wants a path relative to this file, got \"" + relative.string() + "\"");
    return;
  }
  // A file scenes/a/x.json that includes "../b/y.json" gives scenes/b/y.json. Normalising makes
  // different spellings of one path equal for the loop check below.
  const Path target = (file.parent_path() / relative).lexically_normal();
  const auto chain = [&] {
    std::string text;
    for (const auto& f : including_) text += f.filename().string() + " -> ";
    return text + target.filename().string();
  };
  // Only files still open count, so one part may be included at several places; the loop is a file
  // that is met again inside itself.
  if (std::find(including_.begin(), including_.end(), target) != including_.end()) {
    fault(file, where, "includes itself: " + chain());
    return;
  }
  // Names alone cannot catch every loop (a folder linked into itself gives each step a new
  // name), and a part included by many parts, each included by many, multiplies: both limits
  // keep a load's time and memory bounded.
  if (including_.size() >= kMaxIncludeChain) {
    fault(file, where,
          "includes more than " + std::to_string(kMaxIncludeChain) + " files inside each other: " + chain());
    return;
  }
  if (partsRead_ >= kMaxPartsPerLoad) {
    fault(file, where, "one load reads more than " + std::to_string(kMaxPartsPerLoad) + " parts");
    return;
  }
  // Counted for the whole load and never lowered, unlike the chain, which shrinks as files end.
  ++partsRead_;
  std::error_code ec;
  // Tested ahead of the read so that the fault points to the include entry that is wrong, not to
  // the absent file.
  if (!std::filesystem::is_regular_file(target, ec)) {
    fault(file, where, "no such file: " + target.string());
    return;
  }
  std::vector<ContentFault> readFaults;
  const auto text = JsonFile::readText(target, readFaults);
  for (auto& f : readFaults) fault(f.file, std::move(f.pointer), std::move(f.message));
  // The nested read finishes before the outer parse goes on, so included objects take the place of
  // the entry among their siblings.
  if (text) readFile(*text, target, FileIs::Part, parent);
}

void TreeBuilder::readTransform(const json& t, SceneObject& object, const Path& file, const Place& at) {
  if (!t.is_object()) {
    fault(file, at, "wants {\"position\", \"rotation\", \"scale\"}, got " + FieldReader::describe(t));
    return;
  }
  checkKeys(t, {"position", "rotation", "scale"}, file, at);
  // A key that is absent leaves that part of the transform as it was, and a bad one is reported
  // without stopping the other two.
  auto vec3 = [&](const char* key, auto apply) {
    const auto v = t.find(key);
    if (v == t.end()) return;
    auto r = FieldReader::read(FieldKind::Vec3, *v);
    if (auto* value = std::get_if<FieldValue>(&r))
      apply(std::get<glm::vec3>(*value));
    else
      fault(file, at / key, object.path() + ", transform " + key + " " + std::get<std::string>(r));
  };
  Transform& tf = object.transform();
  vec3("position", [&](const glm::vec3& p) { tf.setLocalPosition(p); });
  // Content gives Euler angles in degrees; the transform takes the rotation made from them.
  vec3("rotation", [&](const glm::vec3& degrees) { tf.setLocalRotation(eulerDegrees(degrees)); });
  vec3("scale", [&](const glm::vec3& s) { tf.setLocalScale(s); });
}

// --- references ----------------------------------------------------------------------------

SceneObject* TreeBuilder::findPath(std::string_view path) const {
  // As Scene::findPathIn walks it, but each step is a lookup by name.
  if (path.empty() || path.front() != '/') return nullptr;
  // For "/A/B", "A" is looked up among the names under null, which are the roots, and "B" among
  // those under A. A lone "/" gives null, and a trailing slash changes nothing, so "/A/" finds A.
  path.remove_prefix(1);
  SceneObject* at = nullptr;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const auto names = namesUnder_.find(at);
    if (names == namesUnder_.end()) return nullptr;
    const auto found = names->second.find(path.substr(0, slash));
    if (found == names->second.end()) return nullptr;
    at = found->second.object;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

// Call it after reading has ended and before the roots are taken, since paths are looked up in the
// finished tree and component fields are set here.
void TreeBuilder::resolve() {
  // Resolving a template reference may read that template, which never adds to this list.
  for (const auto& d : deferred_) resolveField(d);
  deferred_.clear();
}

bool TreeBuilder::objectAt(const json& value, const Deferred& d, const Place& at, SceneObject*& out) {
  out = nullptr;
  // JSON null is a valid way to say "no object": the result is true with out null, so a caller
  // that needs an object must test out as well.
  if (value.is_null()) return true;
  if (!value.is_string() || value.get<std::string>().empty() || value.get<std::string>().front() != '/') {
    fault(d.file, at, d.where + " wants an object path (\"/Root/Child\"), got " + FieldReader::describe(value));
    return false;
  }
  const std::string path = value.get<std::string>();
  out = findPath(path);
  if (!out) {
    // Working out the explanation searches the tree again, which is wasted once the list takes no
    // more faults.
    if (faultsFull()) return false;
    fault(d.file, at, d.where + ": no object at path \"" + path + "\": " + whyNoObjectAt(roots_, path));
    return false;
  }
  return true;
}

bool TreeBuilder::objectRefAt(const json& value, const Deferred& d, const Place& at, ObjectRef& out) {
  SceneObject* object = nullptr;
  const bool ok = objectAt(value, d, at, object);
  // For null, out keeps the empty reference the caller passed in.
  if (object) out = object->ref();
  return ok;
}

bool TreeBuilder::componentAt(const json& value, const Deferred& d, const Place& at, Ref<Component>& out) {
  SceneObject* object = nullptr;
  if (!objectAt(value, d, at, object)) return false;
  out = nullptr;
  if (!object) return true;
  // The first component the field accepts wins, in the order they sit on the object.
  for (const auto& c : object->components())
    if (d.field->accepts(*c)) {
      out = c->ref();
      return true;
    }
  fault(d.file, at, d.where + ": " + object->path() + " has no " + d.field->componentTypeName);
  return false;
}

bool TreeBuilder::templateNamed(const json& value, const Deferred& d, const Place& at, TemplateRef& out) {
  out = nullptr;
  if (value.is_null()) return true;
  if (!value.is_string()) {
    fault(d.file, at, d.where + " wants a template name, got " + FieldReader::describe(value));
    return false;
  }
  const std::string name = value.get<std::string>();
  // Collected apart from this load's faults, so that the message below can tell a template with
  // faults of its own from a name that gave nothing.
  std::vector<ContentFault> its;
  // On first use this runs another TreeBuilder with its own lists, and the template's references
  // are resolved inside it.
  out = loader_.findTemplate(name, scene_, its);
  for (auto& f : its) fault(f.file, f.pointer, f.message);
  if (!out) {
    fault(d.file, at, d.where + ": template \"" + name + "\" cannot be used (" +
                                 loader_.templateFile(name).string() + (its.empty() ? ")" : " has faults)"));
    return false;
  }
  return true;
}

// Checks run from the outside in: shape, target object, component type, component on that object,
// handler, argument. Each step needs the one before, so the first failure ends it and a binding
// gives one main fault, besides any unknown keys.
bool TreeBuilder::binding(const json& value, const Deferred& d, const Place& at, HandlerBinding& out) {
  if (!value.is_object()) {
    fault(d.file, at,
          d.where + " wants {\"target\", \"component\", \"handler\", \"arg\"}, got " + FieldReader::describe(value));
    return false;
  }
  checkKeys(value, {"target", "component", "handler", "arg"}, d.file, at);
  const auto target = value.find("target");
  const auto component = value.find("component");
  const auto handler = value.find("handler");
  if (target == value.end() || component == value.end() || handler == value.end() || !component->is_string() ||
      !handler->is_string()) {
    fault(d.file, at, d.where + ": a binding needs \"target\" (a path), \"component\" and \"handler\" (strings)");
    return false;
  }
  SceneObject* object = nullptr;
  if (!objectAt(*target, d, at / "target", object)) return false;
  // objectAt accepts null, but a binding without a target has nothing to call.
  if (!object) {
    fault(d.file, at / "target", d.where + ": a binding needs a target object");
    return false;
  }
  const std::string typeName = component->get<std::string>();
  const ComponentType* type = ComponentRegistry::instance().find(typeName);
  if (!type) {
    fault(d.file, at / "component", d.where + ": " + ComponentRegistry::instance().unknownType(typeName));
    return false;
  }
  Component* c = object->getComponent(typeName);
  if (!c) {
    fault(d.file, at / "component", d.where + ": " + object->path() + " has no " + typeName);
    return false;
  }
  const HandlerDesc* h = type->findHandler(handler->get<std::string>());
  if (!h) {
    fault(d.file, at / "handler", d.where + ": " + typeName + " has no handler \"" + handler->get<std::string>() +
                                             "\" (its handlers: " + handlerNames(*type) + ")");
    return false;
  }
  const auto arg = value.find("arg");
  auto r = FieldReader::argument(*h, arg == value.end() ? nullptr : &*arg);
  if (auto* why = std::get_if<std::string>(&r)) {
    // With no "arg" given there is no such place in the file, so the fault points to the binding
    // itself.
    fault(d.file, arg == value.end() ? at : at / "arg", d.where + ": " + *why);
    return false;
  }
  out = {target->get<std::string>(), typeName, h->name, std::get<HandlerArg>(r), c->ref()};
  return true;
}

void TreeBuilder::resolveField(const Deferred& d) {
  const FieldDesc& f = *d.field;
  const Place at = Place::fromText(d.at);
  // These three kinds hold one value; the other reference kinds are lists, and a lone value is not
  // accepted as a list of one.
  const bool single = f.kind == FieldKind::Object || f.kind == FieldKind::Component || f.kind == FieldKind::Template;
  if (!single && !d.value.is_array()) {
    fault(d.file, at, d.where + " wants a list (" + fieldKindName(f.kind) + "), got " + FieldReader::describe(d.value));
    return;
  }
  // One value, or each entry of a list, read by `read` (a member below); each entry is resolved
  // even after a fault, so one load lists every bad path. The field is set when all are good.
  auto setOne = [&](auto read, auto v) {
    if ((this->*read)(d.value, d, at, v)) f.set(*d.component, v);
  };
  auto setList = [&](auto read, auto out) {
    bool ok = true;
    for (std::size_t i = 0; i < d.value.size(); ++i) {
      typename decltype(out)::value_type v;
      // The read stands to the left of &&, so it runs even when ok is already false; swapped
      // round, the entries after the first bad one would go unchecked.
      ok = (this->*read)(d.value[i], d, at / i, v) && ok;
      out.push_back(std::move(v));
    }
    // One bad entry leaves the whole field unset, so a component does not receive a shortened
    // list.
    if (ok) f.set(*d.component, out);
  };
  switch (f.kind) {
    case FieldKind::Object: setOne(&TreeBuilder::objectRefAt, ObjectRef()); break;
    case FieldKind::ObjectList: setList(&TreeBuilder::objectRefAt, std::vector<ObjectRef>()); break;
    case FieldKind::Component: setOne(&TreeBuilder::componentAt, Ref<Component>()); break;
    case FieldKind::ComponentList: setList(&TreeBuilder::componentAt, std::vector<Ref<Component>>()); break;
    case FieldKind::Template: setOne(&TreeBuilder::templateNamed, TemplateRef()); break;
    case FieldKind::TemplateList: setList(&TreeBuilder::templateNamed, std::vector<TemplateRef>()); break;
    case FieldKind::BindingList: setList(&TreeBuilder::binding, std::vector<HandlerBinding>()); break;
    default: break;
  }
}

}  // namespace sky
