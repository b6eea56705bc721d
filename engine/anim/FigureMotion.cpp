/*
 * Turns an animator's flags into a pose, frame by frame. Held bools pick a body clip and an
 * upper-body clip from the rule tables, a running one-off replaces one of the two, and each choice
 * goes to its own fader. The upper result is then laid over the body's pose. The same call smooths
 * the figure's speed from its change of position.
 */
#include "engine/anim/FigureMotion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"

namespace sky {

const std::vector<ClipRule>& bodyClipRules() {
  static const std::vector<ClipRule> rules{
      {"kick", "kick"}, {"fly", "fly"}, {"isFlying", "fly"}, {"IdleFly", "hover"}, {"run", "run"}, {"waik", "walk"}};
  return rules;
}

const std::vector<ClipRule>& upperClipRules() {
  static const std::vector<ClipRule> rules{{"Elc", "electric"}, {"lazer", "laser"}, {"windUp", "windUp"}};
  return rules;
}

const std::vector<ClipRule>& triggerClipRules() {
  static const std::vector<ClipRule> rules{{"kick", "kick"}, {"hit", "hit"}, {"punch", "punch"}, {"Elc", "electric"}};
  return rules;
}

namespace {

const Clip* firstHeld(const Animator& a, const std::vector<ClipRule>& rules) {
  for (const ClipRule& r : rules)
    if (a.getBool(r.parameter)) return clipNamed(r.clip);
  return nullptr;
}

// One-off moves triggered while nothing else holds the body last this long.
constexpr double kOneOffSeconds = 0.6;

}  // namespace

Pose FigureMotion::update(Animator& animator, bool carrying, double time, const glm::vec3& position) {
  // The first call has no earlier position, and a clock that stands still would divide by zero.
  if (lastTime_ >= 0.0 && time > lastTime_) {
    const float dt = static_cast<float>(time - lastTime_);
    const float now = glm::distance(position, lastPosition_) / dt;
    // A teleport (a level's start point) is no speed worth streaming a cape for.
    if (now < 80.0f) speed_ += (now - speed_) * std::min(1.0f, dt * 6.0f);
  }
  lastPosition_ = position;
  lastTime_ = time;

  // Every trigger in the table is consumed, and the last one set wins: with kick and hit both set,
  // hit plays.
  for (const ClipRule& r : triggerClipRules())
    if (animator.consumeTrigger(r.parameter)) oneOff_ = clipNamed(r.clip), oneOffStart_ = time;
  // The 0.3 second electric clip is held for 0.6 seconds, so it loops twice.
  if (oneOff_ != nullptr && time - oneOffStart_ >= std::max<double>(oneOff_->seconds, kOneOffSeconds)) oneOff_ = nullptr;

  const Clip* body = firstHeld(animator, bodyClipRules());
  const Clip* upper = firstHeld(animator, upperClipRules());
  if (upper == nullptr && carrying) upper = clipNamed("carry");
  // The clip's region decides which held choice it replaces; the other stays.
  if (oneOff_ != nullptr) (oneOff_->region == ClipRegion::Upper ? upper : body) = oneOff_;
  if (body == nullptr) body = clipNamed("idle");

  body_.play(body, time, kCrossFadeSeconds);
  Pose pose;
  body_.sample(time, pose);
  // The upper body fades between its clip and none at all (the body's own arms).
  upper_.play(upper != nullptr ? upper : clipNamed("idle"), time, kCrossFadeSeconds);
  Pose top;
  if (upper_.sample(time, top)) {
    float weight = 0.0f;
    // Idle is a body clip and adds nothing here, so halfway through a fade from idle to carry the
    // weight is 0.5. The mask leaves the legs and the pose's offset to the body clip.
    for (std::size_t i = 0; i < upper_.layers().size(); ++i)
      if (upper_.layers()[i].clip->region == ClipRegion::Upper) weight += upper_.weight(i, time);
    if (weight > 0.0f) blendPose(pose, top, std::min(1.0f, weight), isUpperBone);
  }
  return pose;
}

}  // namespace sky
