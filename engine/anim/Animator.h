#pragma once
// An animator: named bool parameters and triggers that drawing poses the figure from.
// A trigger stays set until the pose consumes it (consumeTrigger) or it is reset.
#include <map>
#include <string>
#include <string_view>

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

  // The one-off move a consumed trigger started ("kick", "Elc", "hit") and its game time:
  // drawing's memory, so the move plays out over the frames after the trigger.
  struct Action {
    std::string name;
    double start = -1.0;
  };
  Action& action() { return action_; }

 private:
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, bool, std::less<>> triggers_;
  Action action_;
};

}  // namespace sky
