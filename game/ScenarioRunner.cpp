/*
 * Plays a scenario file against a freshly built game and reports PASS or FAIL. A static table
 * gives each command its argument counts, check and action. Before anything starts, run() passes
 * the steps through commandOf, which finds the row and applies its check, and one problem keeps
 * the whole file from running. The actions can therefore dereference parse results, because the
 * same words were already accepted. An action that cannot be carried out throws Stop and ends the
 * file, while a missed expectation is counted by failed() and the run goes on. replayStep puts
 * single recorded steps through the same table against a caller's runtime.
 */
#include "game/ScenarioRunner.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include <glm/common.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/ClassWide.h"
#include "engine/core/NearestNames.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/InputRouter.h"
#include "engine/input/KeyNames.h"
#include "engine/input/VirtualAxes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactQueue.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/Camera.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/PathHint.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Player.h"
#include "game/RunLimits.h"
#include "game/RunRecorder.h"
#include "game/Scenario.h"

namespace sky {

namespace {

std::optional<std::int32_t> parseInt(const std::string& s) {
  std::int32_t v = 0;
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, v);
  // The whole word must be the number: "12x" leaves r.ptr at the x and is refused, and 3000000000
  // sets r.ec because it does not fit 32 bits. from_chars skips no spaces and takes no leading
  // plus sign, so " 5" and "+5" are refused too.
  if (r.ec != std::errc() || r.ptr != end || s.empty()) return std::nullopt;
  return v;
}

// strtod, not from_chars: the WebAssembly toolchain's library has no floating-point from_chars.
std::optional<double> parseNumber(const std::string& s) {
  // On an empty word strtod returns 0 and leaves end at the start, which is also the word's end,
  // so without this test "" would read as 0.
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so a value left by an earlier call
  // would make a good number look bad.
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  // Refuses trailing characters ("1.5x"), values out of range ("1e999") and the words "inf" and
  // "nan", which strtod itself accepts. Callers can rely on a finite number.
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Takes the two exact spellings, so "1" or "True" is refused. The result has three states: an
// optional holding false still tests as true, so a caller has to dereference it to get the value.
std::optional<bool> parseBool(const std::string& s) {
  if (s == "true") return true;
  if (s == "false") return false;
  return std::nullopt;
}

// The words must stay the same three that the contact command's check lists, since its action
// dereferences this result without testing it.
std::optional<ContactKind> parseContact(const std::string& s) {
  if (s == "enter") return ContactKind::TriggerEnter;
  if (s == "stay") return ContactKind::TriggerStay;
  if (s == "exit") return ContactKind::TriggerExit;
  return std::nullopt;
}

// A default stream prints six significant digits, which hides float rounding: 0.1f widened to
// double is about 0.100000001 and prints as 0.1. Large values lose digits the same way, 1234567
// giving 1.23457e+06.
std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// The argument word as the handler's kind, or why it does not fit.
std::optional<HandlerArg> argumentFor(const HandlerDesc& h, const std::string* word, std::string& why) {
  // A null word means no argument was written, which is different from an empty one: "" is a valid
  // argument for a String handler.
  const bool given = word != nullptr;
  if (h.arg == ArgKind::None) {
    if (given) why = "handler " + h.name + " takes no argument";
    return given ? std::nullopt : std::optional<HandlerArg>(HandlerArg{});
  }
  // The reason is composed before the word is tried, so it is filled even when the conversion
  // succeeds. Callers must judge by the returned optional and not by whether why is empty.
  why = "handler " + h.name + " takes " + argKindName(h.arg) + (given ? ", got " + inQuotes(*word) : ", and none is given");
  if (!given) return std::nullopt;
  const std::string& a = *word;
  switch (h.arg) {
    case ArgKind::Bool:
      if (auto b = parseBool(a)) return HandlerArg(*b);
      break;
    case ArgKind::Int:
      if (auto i = parseInt(a)) return HandlerArg(*i);
      break;
    case ArgKind::Float:
      if (auto f = parseNumber(a)) return HandlerArg(static_cast<float>(*f));
      break;
    case ArgKind::String: return HandlerArg(a);
    // Already answered above; the case is here so that the switch names the None kind as well.
    case ArgKind::None: break;
  }
  return std::nullopt;
}

// VALUE of a set command as the field's kind: JSON (1, true, 0.5, [1,0,0,1], "text"), or, for a
// string field, the word itself.
FieldReader::Result<FieldValue> settingFor(const FieldDesc& field, const std::string& word) {
  // The last argument turns exceptions off, so text that is not JSON comes back as a discarded
  // value instead of throwing.
  ContentJson json = ContentJson::parse(word, nullptr, false);
  if (json.is_discarded()) {
    // Only a string field may fall back to the bare word, so hello works without JSON quotes. A
    // word that does parse, such as 5, skips this and reaches FieldReader as a JSON number; text
    // made of digits is written as a JSON string.
    if (field.kind != FieldKind::String) return "not a value: " + inQuotes(word);
    json = word;
  }
  return FieldReader::value(field, json);
}

// A field's value as a scenario writes it: numbers plainly, vectors and lists joined by
// commas, references as the path of what they point at ("null" when empty).
std::string fieldText(const FieldValue& value) {
  // The separator goes before each entry once out holds something, so three entries give "a,b,c",
  // and an empty list gives an empty string.
  auto join = [](const auto& list, auto&& one) {
    std::string out;
    for (const auto& e : list) out += (out.empty() ? "" : ",") + one(e);
    return out;
  };
  // An empty reference is written as the word null, so a scenario can expect that a reference is
  // not set.
  auto objectPath = [](const ObjectRef& r) { return r ? r->path() : std::string("null"); };
  auto componentPath = [](const Ref<Component>& r) { return r ? r->object().path() : std::string("null"); };
  auto templateName = [](const TemplateRef& t) { return t ? t->name() : std::string("null"); };
  auto vec = [](const auto& v) {
    std::string out;
    for (int i = 0; i < v.length(); ++i) out += (i ? "," : "") + number(v[i]);
    return out;
  };
  // Picks the text by the type the variant holds. The last branch catches what the others do not
  // name and calls size() on it, so a new alternative without size() fails to compile here until
  // it gets a branch of its own.
  return std::visit(
      [&](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, bool>) return v ? "true" : "false";
        else if constexpr (std::is_same_v<V, std::int32_t>) return std::to_string(v);
        else if constexpr (std::is_same_v<V, float>) return number(v);
        else if constexpr (std::is_same_v<V, std::string>) return v;
        else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> || std::is_same_v<V, glm::vec4>)
          return vec(v);
        else if constexpr (std::is_same_v<V, ObjectRef>) return objectPath(v);
        else if constexpr (std::is_same_v<V, std::vector<ObjectRef>>) return join(v, objectPath);
        else if constexpr (std::is_same_v<V, Ref<Component>>) return componentPath(v);
        else if constexpr (std::is_same_v<V, std::vector<Ref<Component>>>) return join(v, componentPath);
        else if constexpr (std::is_same_v<V, TemplateRef>) return templateName(v);
        else if constexpr (std::is_same_v<V, std::vector<TemplateRef>>) return join(v, templateName);
        else if constexpr (std::is_same_v<V, std::vector<std::string>>) return join(v, [](const std::string& e) { return e; });
        else if constexpr (std::is_same_v<V, std::vector<float>>) return join(v, [](float e) { return number(e); });
        else if constexpr (std::is_same_v<V, std::vector<std::int32_t>>)
          return join(v, [](std::int32_t e) { return std::to_string(e); });
        else return "(" + std::to_string(v.size()) + " bindings)";
      },
      value);
}

// The numbers of a number or vector field, which compare within rounding; nothing for others.
std::optional<std::vector<double>> numbersOf(const FieldValue& value) {
  // Only a float or a glm vector yields numbers. Integers, and lists even of floats, yield nothing
  // and are compared as the text fieldText gives, so an integer field holding 1 matches "1" but
  // not "1.0".
  return std::visit(
      [](const auto& v) -> std::optional<std::vector<double>> {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, float>) {
          return std::vector<double>{v};
        } else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                             std::is_same_v<V, glm::vec4>) {
          std::vector<double> out;
          for (int i = 0; i < v.length(); ++i) out.push_back(v[i]);
          return out;
        } else {
          return std::nullopt;
        }
      },
      value);
}

// "1,0.5,-2" as numbers, as fieldText writes vectors.
std::optional<std::vector<double>> parseNumbers(const std::string& text) {
  // Cuts at each comma and parses the pieces: in "1,0.5,-2" the commas are at 1 and 5, giving "1",
  // "0.5" and "-2". One bad piece rejects the whole text, and so does a trailing comma, because
  // the empty piece after it is not a number.
  std::vector<double> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    const auto n = parseNumber(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (!n) return std::nullopt;
    out.push_back(*n);
    if (comma == std::string::npos) return out;
    from = comma + 1;
  }
}

bool sameNumbers(const std::vector<double>& got, const std::vector<double>& want) {
  // A differing count is a mismatch, not an error: "0,1" never equals a three-entry vector.
  if (got.size() != want.size()) return false;
  // The tolerance is 1e-4 for wanted values up to 1 in size and grows with larger ones, as float
  // precision gets coarser there: for 1000 it is 0.1, so 1000.05 passes and 1000.2 does not.
  for (std::size_t i = 0; i < got.size(); ++i)
    if (std::fabs(got[i] - want[i]) > 1e-4 * std::max(1.0, std::fabs(want[i]))) return false;
  return true;
}

}  // namespace

// --- the commands: how each is written, documented, checked before anything runs, and run ---

// The words after a command's name ("expect pref" has two), so arg(0) is its first argument.
struct ScenarioRunner::Args {
  // A reference, not a copy, so the step's word list must outlive the Args made from it.
  const std::vector<std::string>& words;
  // 1 for a plain command and 2 for an expectation. In "expect pref coins 5" first is 2, so size()
  // is 2, arg 0 is coins and arg 1 is 5.
  std::size_t first;
  const std::string& operator[](std::size_t i) const { return words[first + i]; }
  // Unsigned, so words must hold at least first entries. commandOf sees to that by refusing a bare
  // "expect" before it builds an Args.
  std::size_t size() const { return words.size() - first; }
  // For trailing arguments that may be left out: null when absent, where operator[] would read
  // past the end. The pointer refers into words and lives as long as they do.
  const std::string* optional(std::size_t i) const { return i < size() ? &(*this)[i] : nullptr; }
};

// One row of the table. check and run are plain function pointers, so the lambdas given for them
// cannot capture anything; what they need comes through the runner, the step and the arguments.
// check may be null when the argument count is all that can be judged beforehand.
struct ScenarioRunner::Command {
  const char* name;  // "frames", or "expect pref" for an expectation
  std::size_t minArgs;
  std::size_t maxArgs;
  const char* spelling;  // as docs/CONTENT.md writes it
  const char* doc;
  // Why the arguments cannot be right, before the file runs; nothing when they can.
  std::optional<std::string> (*check)(const ScenarioRunner&, const Args&);
  void (*run)(ScenarioRunner&, const ScenarioStep&, const Args&);
  // A prefix test: rfind from position 0 can match only at the start. The space is part of the
  // prefix, so a command merely beginning with the letters "expect" would not count.
  bool expectation() const { return std::string_view(name).rfind("expect ", 0) == 0; }
};

namespace {

// Returns the problem, so nothing means the word is fine, the reverse of parseNumber. what and
// must complete the sentence, as in: VALUE must be a number, got "x".
std::optional<std::string> numberArg(const std::string& word, const char* what, const char* must) {
  if (parseNumber(word)) return std::nullopt;
  return std::string(what) + " must be " + must + ", got " + inQuotes(word);
}

// Tests whether the optional holds a value, not the value itself, so the word false passes.
std::optional<std::string> boolArg(const std::string& word) {
  if (parseBool(word)) return std::nullopt;
  return "say true or false, got " + inQuotes(word);
}

// The caller's what is a full clause that spells out the choices, so it has to be changed together
// with the list of words.
std::optional<std::string> oneOf(const std::string& word, std::initializer_list<const char*> words, const char* what) {
  for (const char* w : words)
    if (word == w) return std::nullopt;
  return std::string(what) + ", got " + inQuotes(word);
}

// Builds the message for expectations, where a missing object is a finding to report. objectAt
// throws its own version, for actions that cannot go on without the object.
std::string noObjectAt(const Scene& scene, const std::string& path) {
  return "no object at path " + inQuotes(path) + ": " + whyNoObjectAt(scene.roots(), path);
}

}  // namespace

// The single place where a command is defined: commandOf looks it up here, and names() and
// reference() list it in this order.
const std::vector<ScenarioRunner::Command>& ScenarioRunner::table() {
  using R = ScenarioRunner;
  using S = const ScenarioStep&;
  using A = const Args&;
  // Built once, on the first call, and not changed afterwards, so the row pointers commandOf hands
  // out stay valid.
  static const std::vector<Command> commands{
      {"pref", 2, 2, "pref KEY VALUE", "stores an integer setting",
       [](const R&, A a) -> std::optional<std::string> {
         if (parseInt(a[1])) return std::nullopt;
         return "VALUE must be a whole number that fits 32 bits, got " + inQuotes(a[1]);
       },
       [](R& r, S, A a) { r.rt_->store().setInt(a[0], *parseInt(a[1])); }},
      {"load", 1, 1, "load SCENE",
       "requests a load by name, or by build-list index (`load 2`); it happens at the end of the next frame run, and a "
       "load that fails stops the file",
       [](const R& r, A a) -> std::optional<std::string> {
         // Looks the scene up in the content directory before the run, so a misspelt name is
         // reported with its reason and no frame is played.
         std::string why;
         if (sceneNamed(a[0], r.settings_.game.contentDir, why)) return std::nullopt;
         return why;
       },
       [](R& r, S step, A a) {
         // A word that reads as a whole number is a build-list index and anything else is a name,
         // so "2" asks for index 2 and "Level2" for a scene of that name.
         if (const auto index = parseInt(a[0])) {
           if (!r.rt_->scenes().load(*index))
             throw Stop{"no scene at build-list index " + a[0] + " (the list has " +
                        std::to_string(r.rt_->scenes().buildList().size()) + ")"};
         } else {
           r.rt_->scenes().load(a[0]);
         }
         // Remembers which step asked, so that sawLoad can name its line if the load fails a frame
         // later. Another load before the next frame replaces the pointer.
         r.pendingLoad_ = &step;
       }},
      {"frames", 1, 1, "frames N", "runs N frames of the frame time (default 1/60 s, `--frame-time`)",
       [](const R&, A a) -> std::optional<std::string> {
         const auto n = parseInt(a[0]);
         // Zero is allowed and plays no frame.
         if (!n || *n < 0) return "N must be a whole number, 0 or more, got " + inQuotes(a[0]);
         if (auto why = frameCountProblem(*n); !why.empty()) return "N: " + why;
         return std::nullopt;
       },
       [](R& r, S, A a) { r.frames(*parseInt(a[0])); }},
      {"advance", 1, 1, "advance SECONDS", "runs whole frames until that much unscaled time has passed",
       [](const R& r, A a) -> std::optional<std::string> {
         const auto s = parseNumber(a[0]);
         if (!s || *s < 0) return "SECONDS must be a number, 0 or more, got " + inQuotes(a[0]);
         std::string why;
         // Tries the conversion to frames now, with the frame time the run will use, so a span
         // that cannot be played is a mistake in the file and not a stop halfway.
         if (!framesFor(*s, r.settings_.frameTime, why)) return "SECONDS: " + why;
         return std::nullopt;
       },
       [](R& r, S, A a) {
         std::string why;
         // The same inputs as in the check, so framesFor gives a count again and why stays without
         // use.
         r.frames(*framesFor(*parseNumber(a[0]), r.settings_.frameTime, why));
       }},
      {"press", 1, 1, "press PATH",
       "taps the button at PATH: its `onClick` bindings run in step 1 of the next frame, like a real touch", nullptr,
       [](R& r, S, A a) { r.buttonAction(a[0], &Button::click); }},
      {"down", 1, 1, "down PATH", "the same for `onPress`", nullptr,
       [](R& r, S, A a) { r.buttonAction(a[0], &Button::press); }},
      {"up", 1, 1, "up PATH", "the same for `onRelease`", nullptr,
       [](R& r, S, A a) { r.buttonAction(a[0], &Button::release); }},
      {"call", 3, 4, "call PATH TYPE HANDLER [ARG]", "calls a handler of the component of that type at once",
       [](const R&, A a) -> std::optional<std::string> {
         // The type, the handler and the argument can be judged from the registry alone. Whether
         // an object at PATH has such a component depends on the scene at that moment and is left
         // to the action.
         const ComponentType* type = ComponentRegistry::instance().find(a[1]);
         if (!type) return ComponentRegistry::instance().unknownType(a[1]);
         const HandlerDesc* h = type->findHandler(a[2]);
         if (!h) return a[1] + " has no handler " + inQuotes(a[2]);
         std::string why;
         // Asks for argument 3 through optional(), since ARG may be missing; whether that is right
         // depends on the handler's kind.
         if (!argumentFor(*h, a.optional(3), why)) return why;
         return std::nullopt;
       },
       [](R& r, S, A a) {
         Component& target = r.componentOf(a[0], a[1]);
         const HandlerDesc* h = target.type().findHandler(a[2]);
         std::string why;
         // The conversion is repeated here because the check passes on only a verdict. It succeeds
         // for the same handler and word, which is why the result is dereferenced directly.
         r.rt_->callHandler(target, h->name, *argumentFor(*h, a.optional(3), why));
       }},
      {"contact", 3, 3, "contact enter|stay|exit A B",
       "a trigger contact between the colliders of A and B, both sides told, at the next fixed step (within two "
       "frames at 60 fps), as physics would; both need a collider, and for enter and stay both colliders must be "
       "active",
       [](const R&, A a) { return oneOf(a[0], {"enter", "stay", "exit"}, "the contact is enter, stay or exit"); },
       [](R& r, S, A a) {
         const ContactKind kind = *parseContact(a[0]);
         // Both colliders are found and tested before the push, so a problem with B leaves no
         // contact queued for A.
         Collider* colliders[2] = {nullptr, nullptr};
         for (std::size_t i = 0; i < 2; ++i) {
           const std::string& path = a[1 + i];
           Collider* c = r.objectAt(path).getComponent<Collider>();
           if (!c)
             throw Stop{path +
                        " has no collider (BoxCollider, SphereCollider, CapsuleCollider or HullCollider); contacts are between colliders"};
           // Physics reports no contact with an inactive collider; only leaving one can happen then.
           if (kind != ContactKind::TriggerExit && !c->isActiveAndEnabled())
             throw Stop{path + ": its collider is not active, so physics would report no contact with it"};
           colliders[i] = c;
         }
         r.rt_->contacts().push(kind, *colliders[0], *colliders[1]);
       }},
      {"axis", 2, 2, "axis NAME VALUE", "sets a virtual input axis (-1 to 1)",
       [](const R&, A a) { return numberArg(a[1], "VALUE", "a number"); },
       [](R& r, S, A a) { r.rt_->axes().set(a[0], static_cast<float>(*parseNumber(a[1]))); }},
      {"button", 2, 2, "button NAME down|up", "holds or lets go of a named virtual button",
       [](const R&, A a) { return oneOf(a[1], {"down", "up"}, "a button goes down or up"); },
       [](R& r, S, A a) { r.rt_->axes().setButton(a[0], a[1] == "down"); }},
      {"tap", 2, 2, "tap X Y",
       "a finger down and up at X, Y (reference-resolution units of the topmost canvas, 0,0 bottom left), through the "
       "input layer as a player's touch",
       [](const R&, A a) -> std::optional<std::string> {
         if (parseNumber(a[0]) && parseNumber(a[1])) return std::nullopt;
         return "X and Y must be numbers, got " + inQuotes(a[0]) + " " + inQuotes(a[1]);
       },
       [](R& r, S, A a) {
         // Both events are posted before another frame runs, the down first, at the same point and
         // with the same finger, so together they make one tap. A press that lasts over several
         // frames is written with touch down, frames and touch up.
         InputEvent e;
         e.finger = 0;
         e.position = r.screenPoint(a[0], a[1]);
         e.kind = InputEvent::Kind::FingerDown;
         r.input_->post(e);
         e.kind = InputEvent::Kind::FingerUp;
         r.input_->post(e);
       }},
      {"touch", 4, 4, "touch down|move|up FINGER X Y",
       "one finger's part of a touch, so drags and second fingers can be played",
       [](const R&, A a) -> std::optional<std::string> {
         // The first problem found is the one reported, so the word for the phase is judged before
         // the finger, and the finger before the coordinates.
         if (auto why = oneOf(a[0], {"down", "move", "up"}, "the touch is down, move or up")) return why;
         // -1 is the mouse's finger (InputEvent::kMouseFinger), which a touch never is.
         if (const auto finger = parseInt(a[1]); !finger || *finger < 0)
           return "FINGER must be a whole number, 0 or more (-1 is the mouse's), got " + inQuotes(a[1]);
         if (!parseNumber(a[2]) || !parseNumber(a[3]))
           return "X and Y must be numbers, got " + inQuotes(a[2]) + " " + inQuotes(a[3]);
         return std::nullopt;
       },
       [](R& r, S, A a) {
         // As a finger does it: through the input layer, in step 1 of the next frame.
         InputEvent e;
         e.finger = *parseInt(a[1]);
         e.position = r.screenPoint(a[2], a[3]);
         // The check let through only three words, so what is neither down nor move must be up.
         e.kind = a[0] == "down"   ? InputEvent::Kind::FingerDown
                  : a[0] == "move" ? InputEvent::Kind::FingerMove
                                   : InputEvent::Kind::FingerUp;
         r.input_->post(e);
       }},
      {"key", 2, 2, "key down|up NAME", "a key, by the name on it (\"Space\", \"Escape\", \"W\", \"Left\")",
       [](const R&, A a) -> std::optional<std::string> {
         if (auto why = oneOf(a[0], {"down", "up"}, "the key goes down or up")) return why;
         // Key names are matched against the known list before the run, and a misspelt one gets a
         // suggestion from that same list.
         if (!isKeyName(a[1])) return "there is no key " + inQuotes(a[1]) + didYouMean(a[1], keyNames());
         return std::nullopt;
       },
       [](R& r, S, A a) {
         InputEvent e;
         e.kind = a[0] == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
         e.name = a[1];
         // Drawn, the player sees it first (F1 shows the key help); headless it goes straight to input.
         if constexpr (SKY_HAS_WINDOW) {
           // player_ is set only in a run that draws. The return matters: without it the key would
           // also be posted below and arrive a second time.
           if (r.player_) {
             r.player_->handle(e);
             return;
           }
         }
         r.input_->post(e);
       }},
      {"screenshot", 1, 1, "screenshot FILE.png",
       "saves the frame as drawn now; only in a run that draws (without `--headless`, offscreen where there is no "
       "display)",
       [](const R& r, A) -> std::optional<std::string> {
         // Whether this command is allowed depends on the run's settings, not on its words, so the
         // same file can be accepted with drawing and refused headless.
         if (r.settings_.draw) return std::nullopt;
         return "a screenshot needs drawing, and this run is headless: run the scenario without --headless";
       },
       [](R& r, S, A a) {
         std::string why;
         if constexpr (SKY_HAS_WINDOW) {
           // player_ needs no null test: the check refuses this step unless the run draws, and
           // run() does not get as far as the steps in a drawing run without a player.
           if (!r.player_->screenshot(a[0], why)) throw Stop{why};
         }
       }},
      {"set", 4, 4, "set PATH TYPE FIELD VALUE",
       "sets a plain field of the component of that type at once, through its description, as content would: VALUE "
       "is JSON (`0`, `true`, `0.5`, `[1,0,0,1]`, `\"text\"`) or, for a string field, the word itself. Between a "
       "`load`'s frame and the next one a component has woken but not started, so a field set there is what its "
       "start sees: `load Gameplay`, `frames 1`, `set /AdsManager AdNetwork fill false`",
       [](const R&, A a) -> std::optional<std::string> {
         const ComponentType* type = ComponentRegistry::instance().find(a[1]);
         if (!type) return "unknown component type " + inQuotes(a[1]);
         const FieldDesc* field = type->findField(a[2]);
         if (!field) return a[1] + " has no field " + inQuotes(a[2]);
         // References are refused up front because VALUE is plain JSON or text; expect field,
         // which only reads, does accept them.
         if (FieldReader::isReference(field->kind)) return "set takes plain fields; " + a[2] + " is a reference";
         // A trial conversion whose result is thrown away. Result holds either the value or a
         // string with the reason, so finding a string means VALUE does not fit the field.
         const auto value = settingFor(*field, a[3]);
         if (const auto* why = std::get_if<std::string>(&value)) return a[1] + "." + a[2] + ": " + *why;
         return std::nullopt;
       },
       [](R& r, S, A a) {
         Component& target = r.componentOf(a[0], a[1]);
         const FieldDesc& field = *target.type().findField(a[2]);
         // std::get would throw if the conversion gave a reason instead of a value; the check
         // tried the same type, field and word and ruled that out.
         field.set(target, std::get<FieldValue>(settingFor(field, a[3])));
       }},
      {"expect pref", 2, 2, "expect pref KEY VALUE", "the stored integer",
       [](const R&, A a) -> std::optional<std::string> {
         if (parseInt(a[1])) return std::nullopt;
         return "VALUE must be a whole number that fits 32 bits, got " + inQuotes(a[1]);
       },
       [](R& r, S step, A a) {
         const std::int32_t want = *parseInt(a[1]);
         const std::int32_t got = r.rt_->store().getInt(a[0]);
         if (got != want) r.failed(step, a[0] + " = " + std::to_string(want), a[0] + " = " + std::to_string(got));
       }},
      {"expect active", 2, 2, "expect active PATH true|false",
       "active in the hierarchy (a failure adds \"it is active itself, but a parent is not\" when only a parent hides "
       "it)",
       [](const R&, A a) { return boolArg(a[1]); },
       [](R& r, S step, A a) {
         const bool want = *parseBool(a[1]);
         const std::string expected = std::string("active ") + (want ? "true" : "false");
         // Expectations use findPath and not objectAt, since objectAt throws and would end the
         // file. A missing object fails the step for either wanted value: "expect active /Door
         // false" does not hold when there is no /Door.
         SceneObject* o = r.rt_->scene().findPath(a[0]);
         if (!o)
           r.failed(step, expected, noObjectAt(r.rt_->scene(), a[0]));
         else if (o->activeInHierarchy() != want)
           r.failed(step, expected,
                    std::string("active ") + (want ? "false" : "true") +
                        (want && o->activeSelf() ? " (it is active itself, but a parent is not)" : ""));
       }},
      {"expect log", 1, 1, "expect log \"TEXT\"",
       "a line equal to TEXT was logged after the line the previous `expect log` matched (so lines are expected in "
       "the order they came)",
       nullptr, [](R& r, S step, A a) { r.expectLog(step, a[0], true); }},
      {"expect nolog", 1, 1, "expect nolog \"TEXT\"", "no such line since then", nullptr,
       [](R& r, S step, A a) { r.expectLog(step, a[0], false); }},
      {"expect timescale", 1, 1, "expect timescale V", "the time scale",
       [](const R&, A a) { return numberArg(a[0], "V", "a number"); },
       [](R& r, S step, A a) { r.expectNumber(step, "timescale", r.rt_->time().timeScale(), a[0]); }},
      {"expect volume", 1, 1, "expect volume V", "the master volume",
       [](const R&, A a) { return numberArg(a[0], "V", "a number"); },
       [](R& r, S step, A a) { r.expectNumber(step, "volume", r.rt_->audio().masterVolume(), a[0]); }},
      {"expect scene", 1, 1, "expect scene NAME", "the scene being played (`\"\"` before the first load)", nullptr,
       [](R& r, S step, A a) {
         // The name is empty until a scene is loaded, so the message says so in words instead of
         // showing empty quotes.
         const std::string& got = r.rt_->scene().name();
         if (got != a[0])
           r.failed(step, "scene " + inQuotes(a[0]), got.empty() ? "no scene loaded yet" : "scene " + inQuotes(got));
       }},
      {"expect text", 2, 2, "expect text PATH \"TEXT\"", "the `Text` at PATH shows TEXT", nullptr,
       [](R& r, S step, A a) {
         SceneObject* o = r.rt_->scene().findPath(a[0]);
         // Stays null when the object is missing, so the branches below must test o first to
         // report the right cause.
         const Text* text = o ? o->getComponent<Text>() : nullptr;
         if (!o)
           r.failed(step, inQuotes(a[1]), noObjectAt(r.rt_->scene(), a[0]));
         else if (!text)
           r.failed(step, inQuotes(a[1]), a[0] + " has no Text");
         else if (text->text != a[1])
           r.failed(step, inQuotes(a[1]), inQuotes(text->text));
       }},
      {"expect field", 4, 4, "expect field PATH TYPE FIELD VALUE",
       "a field of the component of that type, read through its description: numbers and vectors compare as numbers "
       "(each within 1e-4 of VALUE, vectors written as their entries joined by commas: `0.1,0.1,0.1,1`), lists as "
       "their entries joined by commas, references as the path they point at (`null` when empty), the rest as written",
       [](const R&, A a) -> std::optional<std::string> {
         // Only the type and field names are checked. VALUE is not, because it may be a path, a
         // list or free text whose form depends on the field.
         const ComponentType* type = ComponentRegistry::instance().find(a[1]);
         if (!type) return "unknown component type " + inQuotes(a[1]);
         if (!type->findField(a[2])) return a[1] + " has no field " + inQuotes(a[2]);
         return std::nullopt;
       },
       [](R& r, S step, A a) {
         const std::string& want = a[3];
         SceneObject* o = r.rt_->scene().findPath(a[0]);
         Component* c = o ? o->getComponent(a[1]) : nullptr;
         if (!o) {
           r.failed(step, want, noObjectAt(r.rt_->scene(), a[0]));
         } else if (!c) {
           r.failed(step, want, a[0] + " has no " + a[1]);
         } else {
           const FieldDesc& field = *c->type().findField(a[2]);
           const FieldValue value = field.get(*c);
           const std::string got = fieldText(value);
           // Numbers and vectors compare as numbers, so 0.5 and 0.50 agree and float rounding
           // does not matter.
           const auto gotNumbers = numbersOf(value);
           const auto wantNumbers = gotNumbers ? parseNumbers(want) : std::nullopt;
           const bool same = gotNumbers && wantNumbers ? sameNumbers(*gotNumbers, *wantNumbers) : got == want;
           if (!same) r.failed(step, a[1] + "." + a[2] + " = " + want, a[1] + "." + a[2] + " = " + got);
         }
       }},
      {"expect camera", 1, 1, "expect camera PATH",
       "the camera that is drawn (the active, enabled `Camera` of highest depth) is on the object at PATH; `none` when "
       "no camera is",
       nullptr,
       [](R& r, S step, A a) {
         const Camera* camera = Camera::drawn(r.rt_->scene());
         // Using the word none as the path when nothing is drawn lets "expect camera none" succeed
         // through the ordinary comparison below.
         const std::string got = camera ? camera->object().path() : "none";
         if (got != a[0])
           r.failed(step, "the camera drawn is " + a[0], camera ? "the camera drawn is " + got : "no camera is drawn");
       }},
      {"expect anim", 3, 3, "expect anim PATH PARAMETER true|false", "the bool parameter of the `Animator` on the object at PATH",
       [](const R&, A a) { return boolArg(a[2]); },
       [](R& r, S step, A a) {
         const bool want = *parseBool(a[2]);
         const std::string expected = a[1] + " " + (want ? "true" : "false");
         SceneObject* o = r.rt_->scene().findPath(a[0]);
         // Null both when the object is missing and when it has no Animator; the branches below
         // test o first to tell the two apart.
         Animator* anim = o ? o->getComponent<Animator>() : nullptr;
         if (!o)
           r.failed(step, expected, noObjectAt(r.rt_->scene(), a[0]));
         else if (!anim)
           r.failed(step, expected, a[0] + " has no Animator");
         else if (anim->getBool(a[1]) != want)
           r.failed(step, expected, a[1] + " " + (want ? "false" : "true"));
       }},
      {"expect position", 4, 4, "expect position PATH X Y Z", "the object's world position, within 0.01 a coordinate",
       [](const R&, A a) -> std::optional<std::string> {
         // Starts at 1 because argument 0 is the path.
         for (std::size_t i = 1; i <= 3; ++i)
           if (!parseNumber(a[i])) return "X, Y and Z must be numbers, got " + inQuotes(a[i]);
         return std::nullopt;
       },
       [](R& r, S step, A a) {
         // World position: what moved, and where it stopped.
         const glm::vec3 want(*parseNumber(a[1]), *parseNumber(a[2]), *parseNumber(a[3]));
         // Wanted and found positions are printed the same way, with spaces as the command itself
         // is written, so the two lines of a failure can be compared directly.
         const auto show = [](const glm::vec3& v) {
           std::ostringstream out;
           out << v.x << " " << v.y << " " << v.z;
           return out.str();
         };
         SceneObject* o = r.rt_->scene().findPath(a[0]);
         if (!o) {
           r.failed(step, "at " + show(want), noObjectAt(r.rt_->scene(), a[0]));
         } else {
           const glm::vec3 got = o->transform().position();
           const glm::vec3 off = glm::abs(got - want);
           // Each coordinate is judged alone, not the distance: for a wanted 1 0 0, an object at
           // 1.005 0 0 passes and one at 1.02 0 0 fails.
           if (off.x > 0.01f || off.y > 0.01f || off.z > 0.01f) r.failed(step, "at " + show(want), "at " + show(got));
         }
       }},
      {"expect sound", 1, 1, "expect sound CLIP",
       "a sound of that clip was heard (started at a volume above 0 while the master volume was above 0) after the one "
       "the previous `expect sound` matched",
       nullptr, [](R& r, S step, A a) { r.expectSound(step, a[0], true); }},
      {"expect nosound", 1, 1, "expect nosound CLIP", "no such sound since then", nullptr,
       [](R& r, S step, A a) { r.expectSound(step, a[0], false); }},
  };
  return commands;
}

std::string ScenarioRunner::names(bool expectations) {
  std::string out;
  // For expectations the pointer is moved past the seven characters of "expect ", so "expect pref"
  // is listed as "pref", the word that has to follow expect in a file.
  for (const Command& c : table())
    if (c.expectation() == expectations)
      out += (out.empty() ? "" : ", ") + std::string(c.name + (expectations ? 7 : 0));
  return out;
}

std::string ScenarioRunner::reference() {
  std::string out = "| command | what it does |\n|---|---|\n";
  for (const Command& c : table()) {
    std::string spelling;
    // A bare | would end the Markdown table cell, so it gets a backslash: "button NAME down|up" is
    // written as "button NAME down\|up".
    for (const char* at = c.spelling; *at; ++at) spelling += *at == '|' ? std::string("\\|") : std::string(1, *at);
    out += "| `" + spelling + "` | " + c.doc + " |\n";
  }
  return out;
}

// Which command a step is and whether its words can be right; the reason when not.
const ScenarioRunner::Command* ScenarioRunner::commandOf(const ScenarioStep& step, std::string& why) const {
  // The step must have at least one word, as the first is read without a test.
  const auto& w = step.words;
  const bool isExpect = w[0] == "expect";
  // Has to come before the name is put together, which reads the second word.
  if (isExpect && w.size() < 2) {
    why = "expect what? (" + names(true) + ")";
    return nullptr;
  }
  const std::string name = isExpect ? "expect " + w[1] : w[0];
  const auto& commands = table();
  const auto it = std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return name == c.name; });
  if (it == commands.end()) {
    why = isExpect ? "unknown expectation " + inQuotes(w[1]) + " (known: " + names(true) + ")"
                   : "unknown command " + inQuotes(w[0]) + " (known: " + names(false) + ", expect)";
    return nullptr;
  }
  // The number of words skipped has to agree with the name just matched: two for an expectation,
  // one for the rest. execute makes the same choice from the row itself.
  const Args args{w, isExpect ? 2u : 1u};
  // The count is settled before check runs, because the checks index their arguments without
  // testing how many there are.
  if (args.size() < it->minArgs || args.size() > it->maxArgs) {
    why = std::string("usage: ") + it->spelling;
    return nullptr;
  }
  if (it->check)
    if (auto problem = it->check(*this, args)) {
      why = *problem;
      return nullptr;
    }
  // Points into the static table, so the caller may keep it.
  return &*it;
}

void ScenarioRunner::execute(const ScenarioStep& step) {
  std::string why;
  const Command* c = commandOf(step, why);  // checked before the run began
  // Counted before it runs, so the summary's "failures of expectations" never shows more failures
  // than expectations.
  if (c->expectation()) ++expectations_;
  c->run(*this, step, Args{step.words, c->expectation() ? 2u : 1u});
  // Only once carried out: a step that could not be done stops the run there.
  if (recorder_ && recordedAsStep(c->name)) recorder_->step(step.words);
}

bool ScenarioRunner::recordedAsStep(const std::string& command) {
  // The steps a recording keeps as words. tap, touch and key are not among them; they go to the
  // input router, which run() has the recorder watch. No expectation is listed either, and
  // replayStep relies on that when it skips just one word.
  static const char* const kept[] = {"pref", "load", "press", "down", "up", "call", "contact", "axis", "button", "set"};
  return std::find(std::begin(kept), std::end(kept), command) != std::end(kept);
}

// Carries out one recorded step against a runtime and router owned by the caller. It applies the
// same checks as a file does, but reports trouble as RecordingError, and it plays no frames
// itself.
void ScenarioRunner::replayStep(Runtime& runtime, InputRouter& input, const std::vector<std::string>& words) {
  std::string text;
  for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
  const ScenarioStep step{0, text, words};
  std::string why;
  const Command* c = commandOf(step, why);
  if (c && !recordedAsStep(c->name)) why = "a recording keeps no such step";
  // why is filled either by commandOf or by the line above, so this one test covers an unknown
  // command, bad arguments and a step that recordings do not keep.
  if (!c || !why.empty()) throw RecordingError("the recorded step \"" + text + "\" cannot be carried out: " + why);
  rt_ = &runtime;
  input_ = &input;
  // Clears the borrowed pointers on every way out, exceptions included. pendingLoad_ matters most:
  // a replayed load points it at the local step above, which is gone once this function returns.
  struct Done {
    ScenarioRunner& r;
    ~Done() { r.rt_ = nullptr, r.input_ = nullptr, r.pendingLoad_ = nullptr; }
  } done{*this};
  try {
    c->run(*this, step, Args{step.words, 1u});
  } catch (const Stop& stop) {
    // Stop is how actions end a scenario file; here it is turned into the error type replays use,
    // with the frame count added to show where in the run it happened.
    throw RecordingError("the recorded step \"" + text + "\" after frame " + std::to_string(runtime.frameCount()) +
                         " cannot be carried out: " + stop.why);
  }
}

// Shared by press, down and up, which differ only in the member function passed in. A button that
// takes no input stops the file, since posting to it would leave the steps that follow resting on
// a touch that never worked.
void ScenarioRunner::buttonAction(const std::string& path, void (Button::*action)()) {
  Button& button = componentOn<Button>(path, "Button");
  if (!button.acceptsInput()) {
    // Tests from the outside in: an inactive object is named as the cause even if its Button is
    // disabled too.
    const char* why = !button.object().activeInHierarchy() ? "it is not active"
                      : !button.enabled()                  ? "the Button is disabled"
                                                           : "it is not interactable";
    throw Stop{path + " takes no input: " + why};
  }
  button.postAction(action);
}

// Finds a component by the type name written in the file; componentOn does the same for a type
// known in the code. Both throw Stop and so never return without a component.
Component& ScenarioRunner::componentOf(const std::string& path, const std::string& type) const {
  Component* c = objectAt(path).getComponent(type);
  if (!c) throw Stop{path + " has no " + type};
  return *c;
}

glm::vec2 ScenarioRunner::screenPoint(const std::string& x, const std::string& y) const {
  // tap and touch check both words as numbers beforehand, so the results are dereferenced. The
  // router does the conversion, so one must be set in input_ before this is called.
  return input_->screenPointOf({static_cast<float>(*parseNumber(x)), static_cast<float>(*parseNumber(y))});
}

// logMark_ is the index of the first line not yet passed by a match. With lines A, B, C and mark
// 0, expecting B moves the mark to 2; expecting A after that fails, as the search starts at C. The
// whole line must be equal, not just contain the text.
void ScenarioRunner::expectLog(const ScenarioStep& step, const std::string& text, bool wanted) {
  const auto& lines = rt_->log().lines();
  std::size_t at = logMark_;
  while (at < lines.size() && lines[at] != text) ++at;
  const bool seen = at < lines.size();
  const std::string since = logMark_ == 0 ? "since the start" : "since the line the previous expect log matched";
  // Looking for an absent line leaves the mark alone, so several expect nolog in a row all search
  // the same stretch of the log.
  if (!wanted) {
    if (seen) failed(step, "no line " + inQuotes(text) + " " + since, "it was logged");
    return;
  }
  if (seen) {
    // Later expectations look after this line, so lines are expected in the order logged.
    logMark_ = at + 1;
    return;
  }
  std::string recent;
  // Shows at most the last eight lines and never goes back past the mark: with 20 lines and mark 5
  // it starts at 12, with mark 17 it starts at 17.
  const std::size_t from = lines.size() - std::min<std::size_t>(lines.size() - logMark_, 8);
  for (std::size_t i = from; i < lines.size(); ++i) recent += "\n              " + inQuotes(lines[i]);
  failed(step, "a line " + inQuotes(text) + " logged " + since,
         lines.size() == logMark_ ? std::string("no line logged") : "no such line; the last lines:" + recent);
}

// Works like expectLog with a mark of its own, so the order of sounds and the order of log lines
// are checked independently.
void ScenarioRunner::expectSound(const ScenarioStep& step, const std::string& clip, bool wanted) {
  const auto& played = rt_->audio().played();
  // A sound played while muted does not count as heard. It satisfies no expect sound, breaks no
  // expect nosound and does not move the mark.
  auto heard = [&](const PlayedSound& p) { return p.clip == clip && p.volume > 0.0f && p.masterVolume > 0.0f; };
  std::size_t at = soundMark_;
  while (at < played.size() && !heard(played[at])) ++at;
  const bool seen = at < played.size();
  const std::string since = soundMark_ == 0 ? "since the start" : "since the sound the previous expect sound matched";
  if (!wanted) {
    if (seen) failed(step, "no clip " + inQuotes(clip) + " heard " + since, "it was heard, from " + played[at].source);
    return;
  }
  if (seen) {
    // The next search starts after this sound, so expecting one clip twice needs it to be heard
    // twice.
    soundMark_ = at + 1;
    return;
  }
  std::string recent;
  // At most the last eight sounds since the mark, unheard ones included, so a clip that did play
  // but was muted shows up here with the reason.
  for (std::size_t i = played.size() - std::min<std::size_t>(played.size() - soundMark_, 8); i < played.size(); ++i)
    recent += "\n              " + inQuotes(played[i].clip) + " from " + played[i].source + (played[i].masterVolume > 0.0f ? "" : " (muted)");
  failed(step, "the clip " + inQuotes(clip) + " heard " + since,
         played.size() == soundMark_ ? std::string("nothing played") : "not heard; the last sounds:" + recent);
}

void ScenarioRunner::expectNumber(const ScenarioStep& step, const char* what, double got, const std::string& wantWord) {
  const double want = *parseNumber(wantWord);
  // A fixed tolerance, enough for a float read back as double: 0.3f is about 0.300000012, which is
  // well within 1e-5 of 0.3.
  if (std::fabs(got - want) > 1e-5) failed(step, std::string(what) + " " + number(want), std::string(what) + " " + number(got));
}

// --- running --------------------------------------------------------------------------------

bool ScenarioRunner::run(const std::filesystem::path& file) {
  std::vector<std::string> problems;
  const auto scenario = Scenario::read(file, problems);
  if (scenario) {
    // The whole file is checked so that all its mistakes are listed at once. rt_ is not set at
    // this point, so a check may use the settings and static registries but not the running game.
    for (const auto& step : scenario->steps())
      if (std::string why; !commandOf(step, why))
        problems.push_back(file.string() + ":" + std::to_string(step.line) + ": " + step.text + "\n    " + why);
  }
  // Also covers a file that could not be read: read() then returns nothing and adds a problem, so
  // scenario can be dereferenced from here on.
  if (!problems.empty()) {
    for (const auto& p : problems) out_ << p << "\n";
    out_ << "FAIL " << file.string() << ": not run, the file has mistakes\n";
    return false;
  }
  // Decided from the file's steps and not from expectations_, which is counted only as steps run
  // and would be too late to refuse the file.
  const bool expectsSomething = std::any_of(scenario->steps().begin(), scenario->steps().end(),
                                            [](const ScenarioStep& s) { return s.words[0] == "expect"; });
  if (!expectsSomething && !settings_.allowNoExpectations) {
    out_ << "FAIL " << file.string() << ": not run, it has no expectations, so it would pass having checked nothing"
         << " (add expect lines, or allow it with --allow-no-expectations)\n";
    return false;
  }

  // A fresh run of the application.
  resetClassWideState();
  // Declared before the router, the player and the recorder, which are built on it. Locals are
  // destroyed in reverse order, so the runtime outlives them.
  Runtime rt;
  GameOptions game = settings_.game;
  // Zero here means no limit. logMark_ and soundMark_ are positions in these lists, so dropping
  // old entries would shift what they point at.
  game.logLinesKept = 0;  // expectations read the whole log and every sound
  game.soundsKept = 0;
  setUpGame(rt, game);
  std::unique_ptr<InputRouter> headlessInput;
#if SKY_HAS_WINDOW
  std::unique_ptr<Player> player;
  if (settings_.draw) {
    Player::Settings ps;
    ps.window = settings_.window;
    // A scenario draws offscreen whatever the window settings passed in say.
    ps.window.offscreen = true;
    ps.sound = false;
    // Setting up the drawing can throw; that is reported as a failure of this file, not passed on
    // to the caller.
    try {
      player = std::make_unique<Player>(rt, ps);
    } catch (const std::exception& e) {
      out_ << "FAIL " << file.string() << ": cannot draw: " << e.what() << "\n";
      return false;
    }
  } else {
    headlessInput = std::make_unique<InputRouter>(rt);
  }
  player_ = player.get();
  // From here on the commands use one router through input_, whether it belongs to the player or
  // was made for a headless run. The raw pointers own nothing.
  input_ = player ? &player->input() : headlessInput.get();
#else
  if (settings_.draw) {
    out_ << "FAIL " << file.string() << ": cannot draw: this build has no window; run the scenario with --headless\n";
    return false;
  }
  headlessInput = std::make_unique<InputRouter>(rt);
  input_ = headlessInput.get();
#endif
  // After the router it watches, so it is gone first.
  std::unique_ptr<RunRecorder> recorder;
  // An empty path means no recording, and recorder_ then stays null, which execute tests before
  // adding a step.
  if (!settings_.record.empty()) {
    recorder = std::make_unique<RunRecorder>(rt, settings_.commandLine, settings_.startScene.value_or(""),
                                             settings_.game.contentDir);
    recorder->watch(*input_);
  }
  recorder_ = recorder.get();
  scenario_ = &*scenario;
  rt_ = &rt;
  // The marks and counts belong to one run, so they start afresh for each file played with the
  // same runner.
  logMark_ = 0;
  soundMark_ = 0;
  pendingLoad_ = nullptr;
  expectations_ = 0;
  failures_ = 0;
  std::optional<int> stoppedAt;

  if (settings_.startScene) {
    // Loaded at once, unlike the load command, which only leaves a request for the end of a frame.
    // The first step therefore already finds the scene in place.
    if (const SceneLoad start = rt.loadNow(*settings_.startScene); start.failed()) {
      out_ << "FAIL " << file.string() << ": the start scene " << inQuotes(*settings_.startScene)
           << " did not load: " << start.error << "\n";
      rt_ = nullptr;
      recorder_ = nullptr;
      return false;
    }
  }
  for (const auto& step : scenario->steps()) {
    step_ = &step;
    try {
      // A failed expectation returns normally and the loop goes on; only Stop ends it, because
      // later steps would build on something that did not happen.
      execute(step);
    } catch (const Stop& stop) {
      out_ << file.string() << ":" << step.line << ": " << step.text << "\n    cannot be done: " << stop.why
           << "\n    (the rest of the file is skipped)\n";
      stoppedAt = step.line;
      break;
    }
  }
  bool recorded = true;
  if (recorder) {
    try {
      // Done after a stopped run as well, so a failing scenario still leaves its recording. It has
      // to happen while the runtime and router are alive.
      const RunRecording rec = recorder->finished();
      rec.save(settings_.record);
      out_ << "recorded the run in " << settings_.record.string() << ": " << endLine(*rec.end) << "\n";
    } catch (const RecordingError& e) {
      out_ << e.what() << "\n";
      // Kept apart from passed: the summary below still speaks of the expectations alone, but the
      // function returns false.
      recorded = false;
    }
  }
  // These point at locals of this function, which are about to be destroyed.
  rt_ = nullptr;
  step_ = nullptr;
  player_ = nullptr;
  input_ = nullptr;
  recorder_ = nullptr;

  // A stopped run fails even if every expectation up to then held, since the rest of the file was
  // never tried.
  const bool passed = failures_ == 0 && !stoppedAt;
  out_ << (passed ? "PASS " : "FAIL ") << file.string() << ": ";
  if (passed && !expectsSomething)
    out_ << "no expectations, so nothing was checked (allowed by --allow-no-expectations)\n";
  else if (passed)
    out_ << expectations_ << " expectations held\n";
  else
    out_ << failures_ << " of " << expectations_ << " expectations failed"
         << (stoppedAt ? ", stopped at line " + std::to_string(*stoppedAt) : std::string()) << "\n";
  return passed && recorded;
}

// Records a missed expectation and returns, so one run can report several. It takes the file name
// from scenario_, which run() sets before the first step.
void ScenarioRunner::failed(const ScenarioStep& step, const std::string& expected, const std::string& found) {
  ++failures_;
  out_ << scenario_->file().string() << ":" << step.line << ": " << step.text << "\n    expected: " << expected
       << "\n    found:    " << found << "\n";
}

// For actions, which cannot go on without the object: the Stop thrown here ends the file, or
// becomes a RecordingError in a replay. The reason is worked out from the scene as it is now.
SceneObject& ScenarioRunner::objectAt(const std::string& path) const {
  if (SceneObject* o = rt_->scene().findPath(path)) return *o;
  throw Stop{"no object at path " + inQuotes(path) + ": " + whyNoObjectAt(rt_->scene().roots(), path)};
}

template <class T>
T& ScenarioRunner::componentOn(const std::string& path, const char* what) const {
  if (T* c = objectAt(path).template getComponent<T>()) return *c;
  throw Stop{path + " has no " + what};
}

void ScenarioRunner::frames(int count) {
  // A game that quit plays no more frames; the expectations that follow still run.
  for (int i = 0; i < count && !rt_->platform().quitRequested(); ++i) {
    // Each frame advances by the same fixed time from the settings, not by the clock, so the
    // number of frames decides how much time the game sees.
    rt_->frame(settings_.frameTime);
    // Must follow each frame directly, because it compares the frame of the last load with the
    // current frame count.
    sawLoad();
    // Asked after each frame, so a long "frames" or "advance" can be broken off partway. The
    // callback is optional.
    if (settings_.stopRequested && settings_.stopRequested())
      throw Stop{"stopped after frame " + std::to_string(rt_->frameCount()) + ", at the user's request"};
  }
}

void ScenarioRunner::sawLoad() {
  // While a request is still waiting the load has not been carried out, so the step is kept for a
  // later frame.
  if (!pendingLoad_ || rt_->scenes().request()) return;
  // The load was carried out at the end of this frame (the last request of a frame wins).
  const ScenarioStep& load = *pendingLoad_;
  // Cleared before the throw below, so a load is reported at most once.
  pendingLoad_ = nullptr;
  const auto& outcome = rt_->lastLoad();
  // The frame must match, or the outcome of an earlier load could be taken for this one. For a
  // load asked for after frame 5 and carried out in frame 6, both sides are 6.
  if (outcome && outcome->frame == rt_->frameCount() && outcome->failed())
    throw Stop{"the load on line " + std::to_string(load.line) + " failed: error: cannot load scene " +
               inQuotes(outcome->scene) + ": " + outcome->error};
}

}  // namespace sky
