#pragma once
// An animator: named bool parameters and triggers that drawing poses the figure from (the
// clips each asks for are in engine/anim/FigureMotion.h).
// A trigger stays set until the pose consumes it (consumeTrigger) or it is reset.
#include <map>
#include <string>
#include <string_view>

#include "engine/anim/FigureMotion.h"
#include "engine/core/Component.h"

namespace sky {

class Animator : public Component {
  SKY_COMPONENT(Animator)
 public:
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isTriggerSet(std::string_view name) const;
  // Returns whether the trigger was set, and clears it.
  bool consumeTrigger(std::string_view name);

  const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }

  // Drawing's memory of the figure it poses: cross-fades, a triggered move playing out, speed.
  FigureMotion& motion() { return motion_; }

 private:
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, bool, std::less<>> triggers_;
  FigureMotion motion_;
};

}  // namespace sky
