#include "tests/engine/scene/FieldSample.h"

#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/VirtualAxes.h"

namespace sky::test {

SKY_DESCRIBE(FieldSample, d) {
  d.field("flag", &FieldSample::flag)
      .field("count", &FieldSample::count)
      .field("speed", &FieldSample::speed)
      .field("label", &FieldSample::label)
      .field("shape", &FieldSample::shape, {"cube", "ball"})
      .field("size2", &FieldSample::size2)
      .field("offset", &FieldSample::offset)
      .field("colour", &FieldSample::colour)
      .field("words", &FieldSample::words)
      .field("weights", &FieldSample::weights)
      .field("target", &FieldSample::target)
      .field("targets", &FieldSample::targets)
      .field("box", &FieldSample::box)
      .field("colliders", &FieldSample::colliders)
      .field("spawn", &FieldSample::spawn)
      .field("spawns", &FieldSample::spawns)
      .handler("ping", &FieldSample::ping)
      .handler("take", &FieldSample::take)
      .handler("scale", &FieldSample::scale)
      .handler("toggle", &FieldSample::toggle)
      .handler("say", &FieldSample::say)
      .handler("reportAxis", &FieldSample::reportAxis);
}

namespace {
std::string text(float f) {
  std::ostringstream s;
  s << f;
  return s.str();
}
}  // namespace

void FieldSample::awake() {
  woke = true;
  targetSetAtAwake = static_cast<bool>(target);
  labelAtAwake = label;
}

void FieldSample::onTriggerEnter(Collider& other) { log().line(object().path() + " touched " + other.object().path()); }

void FieldSample::ping() { log().line(object().path() + " ping"); }
void FieldSample::take(std::int32_t n) { log().line(object().path() + " take " + std::to_string(n)); }
void FieldSample::scale(float f) { log().line(object().path() + " scale " + text(f)); }
void FieldSample::toggle(bool b) { log().line(object().path() + " toggle " + (b ? "true" : "false")); }
void FieldSample::say(std::string what) { log().line(what); }
void FieldSample::reportAxis(std::string name) { log().line(name + " = " + text(runtime().axes().get(name))); }

}  // namespace sky::test
