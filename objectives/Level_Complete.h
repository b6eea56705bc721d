#pragma once
// Level_Complete: completion of the hospital-rescue levels and of the enemy-clearing levels.
//
// Rescue: a contact tagged "Player1" picks the injured girl up, one tagged "InjuredFinish" sets
// her down at the hospital, records the level and runs wait2. Enemy count: every frame, in the
// levels of the count table, a stored "Enemy" equal to the level's count (exactly, not at least)
// records the level and runs Wait. Both sequences pay 300, show the panel and, once per
// component, the ad pop-up with a delayed "showad", then freeze game time and mute the sound.
#include <cstdint>
#include <optional>

#include "engine/core/ClassWide.h"
#include "engine/core/Component.h"

namespace sky {

class Level_Complete : public Component {
  SKY_COMPONENT(Level_Complete)
 public:
  ObjectRef AdPopPup;
  ObjectRef complete;
  ObjectRef InjuredGirl;
  ObjectRef HospitalDropCube;
  ObjectRef HospitalDropGirl;
  ObjectRef playerhandGirl;
  // Level number last read from "Levels".
  std::int32_t a = 0;
  // Arms the enemy-count check for the whole run; re-armed only by "Next" and by start.
  static ClassWide<bool> Adss;
  bool adchk = false;

  // The enemies a level needs defeated, or nothing for levels that never complete by count.
  static std::optional<std::int32_t> requiredEnemies(std::int32_t level);

  // The handler content binds as "start". Not the engine's start call: nothing runs it when the
  // component starts.
  void startHandler();
  void showad();

  void update() override;
  void onTriggerEnter(Collider& other) override;

  TimedSequence Wait();
  TimedSequence wait2();

 private:
  void showAdPopUpOnce();
  void freezeTimeAndSound();
};

}  // namespace sky
