/*
 * Registers the component's fields and handlers by name, and has the handlers and the trigger
 * callback write what they received to the log, one line a call. A test can then compare log lines
 * to see which handler ran and with what value.
 */
#include "tests/engine/scene/FieldSample.h"

#include <sstream>

#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/VirtualAxes.h"

namespace sky::test {

SKY_DESCRIBE(FieldSample, d) {
  SKY_FIELD(d, flag);
  SKY_FIELD(d, count);
  SKY_FIELD(d, speed);
  SKY_FIELD(d, label);
  SKY_FIELD(d, shape, {"cube", "ball"});
  SKY_FIELD(d, size2);
  SKY_FIELD(d, offset);
  SKY_FIELD(d, colour);
  SKY_FIELD(d, words);
  SKY_FIELD(d, weights);
  SKY_FIELD(d, prices);
  SKY_FIELD(d, target);
  SKY_FIELD(d, targets);
  SKY_FIELD(d, box);
  SKY_FIELD(d, colliders);
  SKY_FIELD(d, spawn);
  SKY_FIELD(d, spawns);
  d.handler("ping", &FieldSample::ping)
      .handler("take", &FieldSample::take)
      .handler("scale", &FieldSample::scale)
      .handler("toggle", &FieldSample::toggle)
      .handler("say", &FieldSample::say)
      .handler("reportAxis", &FieldSample::reportAxis)
      .handler("reportButton", &FieldSample::reportButton);
}

namespace {
// Stream formatting drops trailing zeros: 0.5 gives "0.5", where std::to_string would give
// "0.500000".
std::string text(float f) {
  std::ostringstream s;
  s << f;
  return s.str();
}
}  // namespace

void FieldSample::awake() {
  // These are copies taken at this moment, so a target or label set later leaves them unchanged
  // and shows that it came after waking.
  woke = true;
  targetSetAtAwake = static_cast<bool>(target);
  labelAtAwake = label;
}

void FieldSample::onTriggerEnter(Collider& other) { log().line(object().path() + " touched " + other.object().path()); }

void FieldSample::ping() { log().line(object().path() + " ping"); }
void FieldSample::take(std::int32_t n) { log().line(object().path() + " take " + std::to_string(n)); }
void FieldSample::scale(float f) { log().line(object().path() + " scale " + text(f)); }
void FieldSample::toggle(bool b) { log().line(object().path() + " toggle " + (b ? "true" : "false")); }
// Logs the bare text, without the object's path that ping, take, scale and toggle put in front.
void FieldSample::say(std::string what) { log().line(what); }
void FieldSample::reportAxis(std::string name) { log().line(name + " = " + text(runtime().axes().get(name))); }

void FieldSample::reportButton(std::string name) {
  log().line(name + (runtime().axes().button(name) ? " down" : " up"));
}

}  // namespace sky::test
