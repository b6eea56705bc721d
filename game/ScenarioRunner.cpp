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
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/InputRouter.h"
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
#include "game/Scenario.h"

namespace sky {

namespace {

// How each command is written; the word counts below come from the same table.
struct Usage {
  std::size_t minArgs;
  std::size_t maxArgs;
  const char* text;
};

const std::map<std::string, Usage, std::less<>>& commands() {
  static const std::map<std::string, Usage, std::less<>> table{
      {"pref", {2, 2, "pref KEY VALUE"}},
      {"load", {1, 1, "load SCENE (a name, or a build-list index)"}},
      {"frames", {1, 1, "frames N"}},
      {"advance", {1, 1, "advance SECONDS"}},
      {"press", {1, 1, "press PATH"}},
      {"down", {1, 1, "down PATH"}},
      {"up", {1, 1, "up PATH"}},
      {"call", {3, 4, "call PATH TYPE HANDLER [ARG]"}},
      {"contact", {3, 3, "contact enter|stay|exit PATH PATH"}},
      {"axis", {2, 2, "axis NAME VALUE"}},
      {"tap", {2, 2, "tap X Y (reference-resolution units, origin bottom left)"}},
      {"touch", {4, 4, "touch down|move|up FINGER X Y"}},
      {"key", {2, 2, "key down|up NAME"}},
      {"screenshot", {1, 1, "screenshot FILE.png"}},
      {"button", {2, 2, "button NAME down|up"}},
      {"set", {4, 4, "set PATH TYPE FIELD VALUE"}},
  };
  return table;
}

const std::map<std::string, Usage, std::less<>>& expectations() {
  static const std::map<std::string, Usage, std::less<>> table{
      {"pref", {2, 2, "expect pref KEY VALUE"}},
      {"active", {2, 2, "expect active PATH true|false"}},
      {"log", {1, 1, "expect log \"TEXT\""}},
      {"nolog", {1, 1, "expect nolog \"TEXT\""}},
      {"timescale", {1, 1, "expect timescale V"}},
      {"volume", {1, 1, "expect volume V"}},
      {"scene", {1, 1, "expect scene NAME"}},
      {"text", {2, 2, "expect text PATH \"TEXT\""}},
      {"field", {4, 4, "expect field PATH TYPE FIELD VALUE"}},
      {"camera", {1, 1, "expect camera PATH (or none)"}},
      {"anim", {3, 3, "expect anim PATH PARAMETER true|false"}},
      {"position", {4, 4, "expect position PATH X Y Z"}},
      {"sound", {1, 1, "expect sound CLIP"}},
      {"nosound", {1, 1, "expect nosound CLIP"}},
  };
  return table;
}

std::string namesOf(const std::map<std::string, Usage, std::less<>>& table) {
  std::string out;
  for (const auto& [name, usage] : table) out += (out.empty() ? "" : ", ") + name;
  return out;
}

std::optional<std::int32_t> parseInt(const std::string& s) {
  std::int32_t v = 0;
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end || s.empty()) return std::nullopt;
  return v;
}

// strtod, not from_chars: the WebAssembly toolchain's library has no floating-point from_chars.
std::optional<double> parseNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> parseBool(const std::string& s) {
  if (s == "true") return true;
  if (s == "false") return false;
  return std::nullopt;
}

std::optional<ContactKind> parseContact(const std::string& s) {
  if (s == "enter") return ContactKind::TriggerEnter;
  if (s == "stay") return ContactKind::TriggerStay;
  if (s == "exit") return ContactKind::TriggerExit;
  return std::nullopt;
}

std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// The argument word as the handler's kind, or why it does not fit.
std::optional<HandlerArg> argumentFor(const HandlerDesc& h, const std::vector<std::string>& w, std::string& why) {
  const bool given = w.size() > 4;
  if (h.arg == ArgKind::None) {
    if (given) why = "handler " + h.name + " takes no argument";
    return given ? std::nullopt : std::optional<HandlerArg>(HandlerArg{});
  }
  why = "handler " + h.name + " takes " + argKindName(h.arg) + (given ? ", got " + inQuotes(w[4]) : ", and none is given");
  if (!given) return std::nullopt;
  const std::string& a = w[4];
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
    case ArgKind::None: break;
  }
  return std::nullopt;
}

// VALUE of a set command as the field's kind: JSON (1, true, 0.5, [1,0,0,1], "text"), or, for a
// string field, the word itself.
FieldReader::Result<FieldValue> settingFor(const FieldDesc& field, const std::string& word) {
  ContentJson json = ContentJson::parse(word, nullptr, false);
  if (json.is_discarded()) {
    if (field.kind != FieldKind::String) return "not a value: " + inQuotes(word);
    json = word;
  }
  return FieldReader::value(field, json);
}

// A field's value as a scenario writes it: numbers plainly, vectors and lists joined by
// commas, references as the path of what they point at ("null" when empty).
std::string fieldText(const FieldValue& value) {
  auto join = [](const auto& list, auto&& one) {
    std::string out;
    for (const auto& e : list) out += (out.empty() ? "" : ",") + one(e);
    return out;
  };
  auto objectPath = [](const ObjectRef& r) { return r ? r->path() : std::string("null"); };
  auto componentPath = [](const Ref<Component>& r) { return r ? r->object().path() : std::string("null"); };
  auto templateName = [](const TemplateRef& t) { return t ? t->name() : std::string("null"); };
  auto vec = [](const auto& v) {
    std::string out;
    for (int i = 0; i < v.length(); ++i) out += (i ? "," : "") + number(v[i]);
    return out;
  };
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
  if (got.size() != want.size()) return false;
  for (std::size_t i = 0; i < got.size(); ++i)
    if (std::fabs(got[i] - want[i]) > 1e-4 * std::max(1.0, std::fabs(want[i]))) return false;
  return true;
}

}  // namespace

// --- checking, before anything runs --------------------------------------------------------

std::optional<std::string> ScenarioRunner::check(const ScenarioStep& step) const {
  const auto& w = step.words;
  const bool isExpect = w[0] == "expect";
  if (isExpect && w.size() < 2) return "expect what? (" + namesOf(expectations()) + ")";
  const auto& table = isExpect ? expectations() : commands();
  const std::string& name = isExpect ? w[1] : w[0];
  const auto it = table.find(name);
  if (it == table.end()) {
    if (isExpect) return "unknown expectation " + inQuotes(name) + " (known: " + namesOf(expectations()) + ")";
    return "unknown command " + inQuotes(name) + " (known: " + namesOf(commands()) + ", expect)";
  }
  const std::size_t args = w.size() - (isExpect ? 2 : 1);
  if (args < it->second.minArgs || args > it->second.maxArgs) return std::string("usage: ") + it->second.text;
  const auto& arg = [&](std::size_t i) -> const std::string& { return w[(isExpect ? 2 : 1) + i]; };

  if (name == "pref" && !parseInt(arg(1))) return "VALUE must be a whole number that fits 32 bits, got " + inQuotes(arg(1));
  if (!isExpect && name == "frames") {
    const auto n = parseInt(arg(0));
    if (!n || *n < 0) return "N must be a whole number, 0 or more, got " + inQuotes(arg(0));
    if (auto why = frameCountProblem(*n); !why.empty()) return "N: " + why;
  }
  if (!isExpect && name == "advance") {
    const auto s = parseNumber(arg(0));
    if (!s || *s < 0) return "SECONDS must be a number, 0 or more, got " + inQuotes(arg(0));
    std::string why;
    if (!framesFor(*s, settings_.frameTime, why)) return "SECONDS: " + why;
  }
  if (!isExpect && name == "load") {
    std::string why;
    if (!sceneNamed(arg(0), settings_.game.contentDir, why)) return why;
  }
  if (!isExpect && name == "axis" && !parseNumber(arg(1))) return "VALUE must be a number, got " + inQuotes(arg(1));
  if (!isExpect && name == "button" && arg(1) != "down" && arg(1) != "up")
    return "a button goes down or up, got " + inQuotes(arg(1));
  if (!isExpect && name == "contact" && !parseContact(arg(0)))
    return "the contact is enter, stay or exit, got " + inQuotes(arg(0));
  if (!isExpect && name == "call") {
    const ComponentType* type = ComponentRegistry::instance().find(arg(1));
    if (!type) return ComponentRegistry::instance().unknownType(arg(1));
    const HandlerDesc* h = type->findHandler(arg(2));
    if (!h) return arg(1) + " has no handler " + inQuotes(arg(2));
    std::string why;
    if (!argumentFor(*h, w, why)) return why;
  }
  if (!isExpect && name == "tap" && (!parseNumber(arg(0)) || !parseNumber(arg(1))))
    return "X and Y must be numbers, got " + inQuotes(arg(0)) + " " + inQuotes(arg(1));
  if (!isExpect && name == "touch") {
    if (arg(0) != "down" && arg(0) != "move" && arg(0) != "up") return "the touch is down, move or up, got " + inQuotes(arg(0));
    if (!parseInt(arg(1))) return "FINGER must be a whole number, got " + inQuotes(arg(1));
    if (!parseNumber(arg(2)) || !parseNumber(arg(3)))
      return "X and Y must be numbers, got " + inQuotes(arg(2)) + " " + inQuotes(arg(3));
  }
  if (!isExpect && name == "key" && arg(0) != "down" && arg(0) != "up") return "the key goes down or up, got " + inQuotes(arg(0));
  if (!isExpect && name == "screenshot" && !settings_.draw)
    return "a screenshot needs drawing, and this run is headless: run the scenario without --headless";
  if (!isExpect && name == "set") {
    const ComponentType* type = ComponentRegistry::instance().find(arg(1));
    if (!type) return "unknown component type " + inQuotes(arg(1));
    const FieldDesc* field = type->findField(arg(2));
    if (!field) return arg(1) + " has no field " + inQuotes(arg(2));
    if (FieldReader::isReference(field->kind)) return "set takes plain fields; " + arg(2) + " is a reference";
    const auto value = settingFor(*field, arg(3));
    if (const auto* why = std::get_if<std::string>(&value)) return arg(1) + "." + arg(2) + ": " + *why;
  }
  if (isExpect && name == "field") {
    const ComponentType* type = ComponentRegistry::instance().find(arg(1));
    if (!type) return "unknown component type " + inQuotes(arg(1));
    if (!type->findField(arg(2))) return arg(1) + " has no field " + inQuotes(arg(2));
  }
  if (isExpect && name == "active" && !parseBool(arg(1))) return "say true or false, got " + inQuotes(arg(1));
  if (isExpect && name == "anim" && !parseBool(arg(2))) return "say true or false, got " + inQuotes(arg(2));
  if (isExpect && name == "position")
    for (std::size_t i = 1; i <= 3; ++i)
      if (!parseNumber(arg(i))) return "X, Y and Z must be numbers, got " + inQuotes(arg(i));
  if (isExpect && (name == "timescale" || name == "volume") && !parseNumber(arg(0)))
    return "V must be a number, got " + inQuotes(arg(0));
  return std::nullopt;
}

// --- running --------------------------------------------------------------------------------

bool ScenarioRunner::run(const std::filesystem::path& file) {
  std::vector<std::string> problems;
  const auto scenario = Scenario::read(file, problems);
  if (scenario) {
    for (const auto& step : scenario->steps())
      if (auto why = check(step))
        problems.push_back(file.string() + ":" + std::to_string(step.line) + ": " + step.text + "\n    " + *why);
  }
  if (!problems.empty()) {
    for (const auto& p : problems) out_ << p << "\n";
    out_ << "FAIL " << file.string() << ": not run, the file has mistakes\n";
    return false;
  }
  const bool expectsSomething = std::any_of(scenario->steps().begin(), scenario->steps().end(),
                                            [](const ScenarioStep& s) { return s.words[0] == "expect"; });
  if (!expectsSomething && !settings_.allowNoExpectations) {
    out_ << "FAIL " << file.string() << ": not run, it has no expectations, so it would pass having checked nothing"
         << " (add expect lines, or allow it with --allow-no-expectations)\n";
    return false;
  }

  // A fresh run of the application.
  resetClassWideState();
  Runtime rt;
  GameOptions game = settings_.game;
  game.logLinesKept = 0;  // expectations read the whole log
  setUpGame(rt, game);
  std::unique_ptr<InputRouter> headlessInput;
#if SKY_HAS_WINDOW
  std::unique_ptr<Player> player;
  if (settings_.draw) {
    Player::Settings ps;
    ps.window = settings_.window;
    ps.window.offscreen = true;
    ps.sound = false;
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
  input_ = player ? &player->input() : headlessInput.get();
#else
  if (settings_.draw) {
    out_ << "FAIL " << file.string() << ": cannot draw: this build has no window; run the scenario with --headless\n";
    return false;
  }
  headlessInput = std::make_unique<InputRouter>(rt);
  input_ = headlessInput.get();
#endif
  scenario_ = &*scenario;
  rt_ = &rt;
  logMark_ = 0;
  soundMark_ = 0;
  pendingLoad_ = nullptr;
  expectations_ = 0;
  failures_ = 0;
  std::optional<int> stoppedAt;

  if (settings_.startScene) {
    if (const SceneLoad start = rt.loadNow(*settings_.startScene); start.failed()) {
      out_ << "FAIL " << file.string() << ": the start scene " << inQuotes(*settings_.startScene)
           << " did not load: " << start.error << "\n";
      rt_ = nullptr;
      return false;
    }
  }
  for (const auto& step : scenario->steps()) {
    step_ = &step;
    try {
      execute(step);
    } catch (const Stop& stop) {
      out_ << file.string() << ":" << step.line << ": " << step.text << "\n    cannot be done: " << stop.why
           << "\n    (the rest of the file is skipped)\n";
      stoppedAt = step.line;
      break;
    }
  }
  rt_ = nullptr;
  step_ = nullptr;
  player_ = nullptr;
  input_ = nullptr;

  const bool passed = failures_ == 0 && !stoppedAt;
  out_ << (passed ? "PASS " : "FAIL ") << file.string() << ": ";
  if (passed && !expectsSomething)
    out_ << "no expectations, so nothing was checked (allowed by --allow-no-expectations)\n";
  else if (passed)
    out_ << expectations_ << " expectations held\n";
  else
    out_ << failures_ << " of " << expectations_ << " expectations failed"
         << (stoppedAt ? ", stopped at line " + std::to_string(*stoppedAt) : std::string()) << "\n";
  return passed;
}

void ScenarioRunner::failed(const ScenarioStep& step, const std::string& expected, const std::string& found) {
  ++failures_;
  out_ << scenario_->file().string() << ":" << step.line << ": " << step.text << "\n    expected: " << expected
       << "\n    found:    " << found << "\n";
}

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
    rt_->frame(settings_.frameTime);
    sawLoad();
  }
}

void ScenarioRunner::sawLoad() {
  if (!pendingLoad_ || rt_->scenes().request()) return;
  // The load was carried out at the end of this frame (the last request of a frame wins).
  const ScenarioStep& load = *pendingLoad_;
  pendingLoad_ = nullptr;
  const auto& outcome = rt_->lastLoad();
  if (outcome && outcome->frame == rt_->frameCount() && outcome->failed())
    throw Stop{"the load on line " + std::to_string(load.line) + " failed: error: cannot load scene " +
               inQuotes(outcome->scene) + ": " + outcome->error};
}

void ScenarioRunner::execute(const ScenarioStep& step) {
  const auto& w = step.words;
  const std::string& cmd = w[0];
  if (cmd == "expect") {
    expect(step);
  } else if (cmd == "pref") {
    rt_->store().setInt(w[1], *parseInt(w[2]));
  } else if (cmd == "load") {
    if (const auto index = parseInt(w[1])) {
      if (!rt_->scenes().load(*index))
        throw Stop{"no scene at build-list index " + w[1] + " (the list has " +
                   std::to_string(rt_->scenes().buildList().size()) + ")"};
    } else {
      rt_->scenes().load(w[1]);
    }
    pendingLoad_ = &step;
  } else if (cmd == "frames") {
    frames(*parseInt(w[1]));
  } else if (cmd == "advance") {
    // Whole frames, until at least that much unscaled time has passed.
    std::string why;
    frames(*framesFor(*parseNumber(w[1]), settings_.frameTime, why));
  } else if (cmd == "press" || cmd == "down" || cmd == "up") {
    Button& button = componentOn<Button>(w[1], "Button");
    if (!button.acceptsInput()) {
      const char* why = !button.object().activeInHierarchy() ? "it is not active"
                        : !button.enabled()                  ? "the Button is disabled"
                                                             : "it is not interactable";
      throw Stop{w[1] + " takes no input: " + why};
    }
    void (Button::*action)() = cmd == "press" ? &Button::click : cmd == "down" ? &Button::press : &Button::release;
    button.postAction(action);
  } else if (cmd == "call") {
    SceneObject& object = objectAt(w[1]);
    Component* target = object.getComponent(w[2]);
    if (!target) throw Stop{w[1] + " has no " + w[2]};
    const HandlerDesc* h = target->type().findHandler(w[3]);
    std::string why;
    rt_->callHandler(*target, h->name, *argumentFor(*h, w, why));
  } else if (cmd == "contact") {
    const ContactKind kind = *parseContact(w[1]);
    Collider* colliders[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
      const std::string& path = w[2 + static_cast<std::size_t>(i)];
      Collider* c = objectAt(path).getComponent<Collider>();
      if (!c)
        throw Stop{path + " has no collider (BoxCollider, SphereCollider or CapsuleCollider); contacts are between colliders"};
      // Physics reports no contact with an inactive collider; only leaving one can happen then.
      if (kind != ContactKind::TriggerExit && !c->isActiveAndEnabled())
        throw Stop{path + ": its collider is not active, so physics would report no contact with it"};
      colliders[i] = c;
    }
    rt_->contacts().push(kind, *colliders[0], *colliders[1]);
  } else if (cmd == "set") {
    SceneObject& object = objectAt(w[1]);
    Component* target = object.getComponent(w[2]);
    if (!target) throw Stop{w[1] + " has no " + w[2]};
    const FieldDesc& field = *target->type().findField(w[3]);
    field.set(*target, std::get<FieldValue>(settingFor(field, w[4])));
  } else if (cmd == "axis") {
    rt_->axes().set(w[1], static_cast<float>(*parseNumber(w[2])));
  } else if (cmd == "tap" || cmd == "touch") {
    // As a finger does it: through the input layer, in step 1 of the next frame.
    const bool tap = cmd == "tap";
    const std::size_t x = tap ? 1 : 3;
    InputEvent e;
    e.finger = tap ? 0 : *parseInt(w[2]);
    e.position = input_->screenPointOf({static_cast<float>(*parseNumber(w[x])), static_cast<float>(*parseNumber(w[x + 1]))});
    if (tap) {
      e.kind = InputEvent::Kind::FingerDown;
      input_->post(e);
      e.kind = InputEvent::Kind::FingerUp;
    } else {
      e.kind = w[1] == "down" ? InputEvent::Kind::FingerDown : w[1] == "move" ? InputEvent::Kind::FingerMove : InputEvent::Kind::FingerUp;
    }
    input_->post(e);
  } else if (cmd == "key") {
    InputEvent e;
    e.kind = w[1] == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.name = w[2];
    // Drawn, the player sees it first (F1 shows the key help); headless it goes straight to input.
    if constexpr (SKY_HAS_WINDOW) {
      if (player_)
        player_->handle(e);
      else
        input_->post(e);
    } else {
      input_->post(e);
    }
  } else if (cmd == "screenshot") {
    std::string why;
    if constexpr (SKY_HAS_WINDOW) {
      if (!player_->screenshot(w[1], why)) throw Stop{why};
    }
  } else if (cmd == "button") {
    rt_->axes().setButton(w[1], w[2] == "down");
  }
}

void ScenarioRunner::expect(const ScenarioStep& step) {
  const auto& w = step.words;
  const std::string& what = w[1];
  ++expectations_;
  if (what == "pref") {
    const std::int32_t want = *parseInt(w[3]);
    const std::int32_t got = rt_->store().getInt(w[2]);
    if (got != want) failed(step, w[2] + " = " + std::to_string(want), w[2] + " = " + std::to_string(got));
  } else if (what == "active") {
    const bool want = *parseBool(w[3]);
    SceneObject* o = rt_->scene().findPath(w[2]);
    if (!o)
      failed(step, std::string("active ") + (want ? "true" : "false"),
             "no object at path " + inQuotes(w[2]) + ": " + whyNoObjectAt(rt_->scene().roots(), w[2]));
    else if (o->activeInHierarchy() != want)
      failed(step, std::string("active ") + (want ? "true" : "false"),
             std::string("active ") + (want ? "false" : "true") +
                 (want && o->activeSelf() ? " (it is active itself, but a parent is not)" : ""));
  } else if (what == "anim") {
    const bool want = *parseBool(w[4]);
    const std::string expected = w[3] + " " + (want ? "true" : "false");
    SceneObject* o = rt_->scene().findPath(w[2]);
    Animator* anim = o ? o->getComponent<Animator>() : nullptr;
    if (!o)
      failed(step, expected, "no object at path " + inQuotes(w[2]) + ": " + whyNoObjectAt(rt_->scene().roots(), w[2]));
    else if (!anim)
      failed(step, expected, w[2] + " has no Animator");
    else if (anim->getBool(w[3]) != want)
      failed(step, expected, w[3] + " " + (want ? "false" : "true"));
  } else if (what == "log" || what == "nolog") {
    const auto& lines = rt_->log().lines();
    std::size_t at = logMark_;
    while (at < lines.size() && lines[at] != w[2]) ++at;
    const bool seen = at < lines.size();
    const std::string since = logMark_ == 0 ? "since the start" : "since the line the previous expect log matched";
    if (what == "log") {
      if (!seen) {
        std::string recent;
        const std::size_t from = lines.size() - std::min<std::size_t>(lines.size() - logMark_, 8);
        for (std::size_t i = from; i < lines.size(); ++i) recent += "\n              " + inQuotes(lines[i]);
        failed(step, "a line " + inQuotes(w[2]) + " logged " + since,
               lines.size() == logMark_ ? std::string("no line logged") : "no such line; the last lines:" + recent);
      } else {
        // Later expectations look after this line, so lines are expected in the order logged.
        logMark_ = at + 1;
      }
    } else if (seen) {
      failed(step, "no line " + inQuotes(w[2]) + " " + since, "it was logged");
    }
  } else if (what == "sound" || what == "nosound") {
    // Heard: started with a volume above 0 while the master volume was above 0.
    const auto& played = rt_->audio().played();
    std::size_t at = soundMark_;
    while (at < played.size() && !(played[at].clip == w[2] && played[at].volume > 0.0f && played[at].masterVolume > 0.0f)) ++at;
    const bool heard = at < played.size();
    const std::string since = soundMark_ == 0 ? "since the start" : "since the sound the previous expect sound matched";
    if (what == "sound" && !heard) {
      std::string recent;
      for (std::size_t i = played.size() - std::min<std::size_t>(played.size() - soundMark_, 8); i < played.size(); ++i)
        recent += "\n              " + inQuotes(played[i].clip) + " from " + played[i].source + (played[i].masterVolume > 0.0f ? "" : " (muted)");
      failed(step, "the clip " + inQuotes(w[2]) + " heard " + since,
             played.size() == soundMark_ ? std::string("nothing played") : "not heard; the last sounds:" + recent);
    } else if (what == "sound") {
      soundMark_ = at + 1;
    } else if (heard) {
      failed(step, "no clip " + inQuotes(w[2]) + " heard " + since, "it was heard, from " + played[at].source);
    }
  } else if (what == "timescale" || what == "volume") {
    const double want = *parseNumber(w[2]);
    const double got = what == "timescale" ? rt_->time().timeScale() : rt_->audio().masterVolume();
    if (std::fabs(got - want) > 1e-5) failed(step, what + " " + number(want), what + " " + number(got));
  } else if (what == "scene") {
    const std::string& got = rt_->scene().name();
    if (got != w[2]) failed(step, "scene " + inQuotes(w[2]), got.empty() ? "no scene loaded yet" : "scene " + inQuotes(got));
  } else if (what == "field") {
    const std::string& want = w[5];
    SceneObject* o = rt_->scene().findPath(w[2]);
    Component* c = o ? o->getComponent(w[3]) : nullptr;
    if (!o) {
      failed(step, want, "no object at path " + inQuotes(w[2]) + ": " + whyNoObjectAt(rt_->scene().roots(), w[2]));
    } else if (!c) {
      failed(step, want, w[2] + " has no " + w[3]);
    } else {
      const FieldDesc& field = *c->type().findField(w[4]);
      const FieldValue value = field.get(*c);
      const std::string got = fieldText(value);
      // Numbers and vectors compare as numbers, so 0.5 and 0.50 agree and float rounding does
      // not matter.
      const auto gotNumbers = numbersOf(value);
      const auto wantNumbers = gotNumbers ? parseNumbers(want) : std::nullopt;
      const bool same = gotNumbers && wantNumbers ? sameNumbers(*gotNumbers, *wantNumbers) : got == want;
      if (!same) failed(step, w[3] + "." + w[4] + " = " + want, w[3] + "." + w[4] + " = " + got);
    }
  } else if (what == "position") {
    // World position, within 0.01 a coordinate: what moved, and where it stopped.
    const glm::vec3 want(*parseNumber(w[3]), *parseNumber(w[4]), *parseNumber(w[5]));
    const auto show = [](const glm::vec3& v) {
      std::ostringstream out;
      out << v.x << " " << v.y << " " << v.z;
      return out.str();
    };
    SceneObject* o = rt_->scene().findPath(w[2]);
    if (!o) {
      failed(step, "at " + show(want), "no object at path " + inQuotes(w[2]) + ": " + whyNoObjectAt(rt_->scene().roots(), w[2]));
    } else {
      const glm::vec3 got = o->transform().position();
      const glm::vec3 off = glm::abs(got - want);
      if (off.x > 0.01f || off.y > 0.01f || off.z > 0.01f) failed(step, "at " + show(want), "at " + show(got));
    }
  } else if (what == "camera") {
    const Camera* camera = Camera::drawn(rt_->scene());
    const std::string got = camera ? camera->object().path() : "none";
    if (got != w[2]) failed(step, "the camera drawn is " + w[2], camera ? "the camera drawn is " + got : "no camera is drawn");
  } else if (what == "text") {
    SceneObject* o = rt_->scene().findPath(w[2]);
    const Text* text = o ? o->getComponent<Text>() : nullptr;
    if (!o)
      failed(step, inQuotes(w[3]), "no object at path " + inQuotes(w[2]) + ": " + whyNoObjectAt(rt_->scene().roots(), w[2]));
    else if (!text)
      failed(step, inQuotes(w[3]), w[2] + " has no Text");
    else if (text->text != w[3])
      failed(step, inQuotes(w[3]), inQuotes(text->text));
  }
}

}  // namespace sky
