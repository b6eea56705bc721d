#include "objectives/Level_Complete.h"

#include "ads/AdsManagerAM.h"
#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/store/StoredSettings.h"
#include "progress/ProgressRules.h"
#include "progress/StoredKeys.h"

namespace sky {

ClassWide<bool> Level_Complete::Adss{true};

SKY_DESCRIBE(Level_Complete, d) {
  SKY_FIELD(d, AdPopPup);
  SKY_FIELD(d, complete);
  SKY_FIELD(d, InjuredGirl);
  SKY_FIELD(d, HospitalDropCube);
  SKY_FIELD(d, HospitalDropGirl);
  SKY_FIELD(d, playerhandGirl);
  SKY_FIELD(d, a);
  SKY_FIELD(d, adchk);
  d.handler("start", &Level_Complete::startHandler);
  d.handler("showad", &Level_Complete::showad);
}

std::optional<std::int32_t> Level_Complete::requiredEnemies(std::int32_t level) {
  switch (level) {
    case 3: return 2;
    case 5: return 4;
    case 7: return 2;
    case 9: return 3;
    case 10: return 4;
    default: return std::nullopt;
  }
}

void Level_Complete::startHandler() {
  Adss = true;
  time().setTimeScale(1.0f);
}

void Level_Complete::showad() {
  AdsManagerAM::instance->ShowInterstitial();
  AdPopPup->setActive(false);
}

void Level_Complete::update() {
  if (!Adss) return;
  a = store().getInt(keys::Levels);
  const auto required = requiredEnemies(a);
  // Exact match: a count that jumps past the number never completes the level.
  if (required && store().getInt(keys::Enemy) == *required) {
    Wait();
    RecordLevelCompleted(*this, nullptr);
    Adss = false;
  }
}

void Level_Complete::onTriggerEnter(Collider& other) {
  const SceneObject& o = other.object();
  if (o.compareTag("Player1")) {
    InjuredGirl->setActive(false);
    HospitalDropCube->setActive(true);
    playerhandGirl->setActive(true);
  }
  if (o.compareTag("InjuredFinish")) {
    HospitalDropGirl->setActive(true);
    playerhandGirl->setActive(false);
    wait2();
    a = RecordLevelCompleted(*this, nullptr);
  }
}

void Level_Complete::showAdPopUpOnce() {
  if (adchk) return;
  AdPopPup->setActive(true);
  // Game time: the freeze that follows keeps this call pending until time runs again.
  invoke("showad", 1.0);
  adchk = true;
}

void Level_Complete::freezeTimeAndSound() {
  time().setTimeScale(0.0f);
  audio().setMasterVolume(0.0f);
}

// The two sequences differ in order: wait2 shows the panel before the pop-up and leaves
// "Enemy" alone; Wait shows the pop-up first and resets "Enemy".

TimedSequence Level_Complete::wait2() {
  co_await wait(3);
  AddToScore(store(), 300);
  complete->setActive(true);
  showAdPopUpOnce();
  freezeTimeAndSound();
}

TimedSequence Level_Complete::Wait() {
  co_await wait(3);
  AddToScore(store(), 300);
  showAdPopUpOnce();
  complete->setActive(true);
  store().setInt(keys::Enemy, 0);
  freezeTimeAndSound();
}

}  // namespace sky
