#include "mission/Level_Manager.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ads/AdsManagerAM.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/Material.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Text.h"
#include "mission/GoalMarker.h"
#include "mission/Instruction.h"
#include "packages/locomotion/Motion.h"
#include "packages/locomotion/OrbitCamera.h"
#include "progress/StoredIndex.h"
#include "progress/StoredKeys.h"

namespace sky {

ClassWide<Ref<Level_Manager>> Level_Manager::instance;
ClassWide<bool> Level_Manager::Add{true};

namespace {

constexpr float kWarningSeconds = 10.0f;

}  // namespace

SKY_DESCRIBE(Level_Manager, d) {
  SKY_FIELD(d, AdPopPup);
  SKY_FIELD(d, CutScene);
  SKY_FIELD(d, L1);
  SKY_FIELD(d, L2);
  SKY_FIELD(d, L3);
  SKY_FIELD(d, L4);
  SKY_FIELD(d, L5);
  SKY_FIELD(d, L6);
  SKY_FIELD(d, L7);
  SKY_FIELD(d, L8);
  SKY_FIELD(d, L9);
  SKY_FIELD(d, L10);
  SKY_FIELD(d, RL1);
  SKY_FIELD(d, RL2);
  SKY_FIELD(d, RL3);
  SKY_FIELD(d, RL4);
  SKY_FIELD(d, RL5);
  SKY_FIELD(d, RL6);
  SKY_FIELD(d, RL7);
  SKY_FIELD(d, RL8);
  SKY_FIELD(d, RL9);
  SKY_FIELD(d, RL10);
  SKY_FIELD(d, charecterbody);
  SKY_FIELD(d, time);
  SKY_FIELD(d, Envirnmnet);
  SKY_FIELD(d, chacter_materials);
  SKY_FIELD(d, playercam);
  SKY_FIELD(d, Timertext);
  SKY_FIELD(d, FlyButton);
  SKY_FIELD(d, Hud_Canvas);
  SKY_FIELD(d, Level_Fail);
  SKY_FIELD(d, a);
  SKY_FIELD(d, SelectCharacter);
  SKY_FIELD(d, SlectedCharacterIndex);
  SKY_FIELD(d, adchk);
  d.handler("LevelsCheck", &Level_Manager::LevelsCheck)
      .handler("SkipScene", &Level_Manager::SkipScene)
      .handler("Fail", &Level_Manager::Fail)
      .handler("showad", &Level_Manager::showad)
      .handler("buttonClicked", &Level_Manager::buttonClicked);
}

namespace {
bool isLevel(std::int32_t level) { return level >= 1 && level <= 10; }
}  // namespace

float Level_Manager::timeLimit(std::int32_t level) {
  static constexpr std::array<float, 10> limits{150, 220, 150, 220, 280, 250, 250, 150, 300, 350};
  return limits.at(static_cast<std::size_t>(level - 1));
}

ObjectRef Level_Manager::contentRoot(std::int32_t level) const {
  const std::array<const ObjectRef*, 10> roots{&L1, &L2, &L3, &L4, &L5, &L6, &L7, &L8, &L9, &L10};
  return *roots.at(static_cast<std::size_t>(level - 1));
}

ObjectRef Level_Manager::startPoint(std::int32_t level) const {
  const std::array<const ObjectRef*, 10> points{&RL1, &RL2, &RL3, &RL4, &RL5, &RL6, &RL7, &RL8, &RL9, &RL10};
  return *points.at(static_cast<std::size_t>(level - 1));
}

const ObjectRef* Level_Manager::cutSceneOf(std::int32_t level) {
  const auto index = static_cast<std::size_t>(level - 1);
  if (index < CutScene.size()) return &CutScene[index];
  log().note(describe() + ": CutScene has no entry for level " + std::to_string(level));
  return nullptr;
}

const ObjectRef* Level_Manager::character(std::int32_t index) const {
  // Start-up keeps SlectedCharacterIndex inside the list; an empty list has no entry.
  if (index < 0 || static_cast<std::size_t>(index) >= SelectCharacter.size()) return nullptr;
  return &SelectCharacter[static_cast<std::size_t>(index)];
}

void Level_Manager::start() {
  Component::time().setTimeScale(1.0f);
  store().setInt(keys::Enemy, 0);
  instance = refAs<Level_Manager>();
  Add = true;
  if (!Envirnmnet) throw MissingReference("Envirnmnet is not set");
  // At the template's own position and rotation.
  scene().attach(Envirnmnet->build(scene()));

  if (const auto costume = storedIndex(store(), log(), keys::CurrentDriver, chacter_materials.size()))
    chacter_materials[*costume]->applyTo(*charecterbody);
  if (const auto character = storedIndex(store(), log(), keys::SelectedCar, SelectCharacter.size()))
    SlectedCharacterIndex = static_cast<std::int32_t>(*character);
  else
    SlectedCharacterIndex = 0;

  a = store().getInt(keys::Levels);
  log().line("a = " + std::to_string(store().getInt(keys::Levels)));
  if (isLevel(a)) {
    if (const ObjectRef* cut = cutSceneOf(a)) (*cut)->setActive(true);
    time = timeLimit(a);
  }
}

void Level_Manager::LevelsCheck() {
  a = store().getInt(keys::Levels);
  log().line("a = " + std::to_string(store().getInt(keys::Levels)));
  if (!isLevel(a)) return;
  const ObjectRef* selected = character(SlectedCharacterIndex);
  // Levels 1 and 2 move the first character, whichever one is played.
  const bool firstMoved = a <= 2;
  const ObjectRef* moved = firstMoved ? character(0) : selected;
  const ObjectRef point = startPoint(a);
  if (moved) {
    (*moved)->transform().setPosition(point->transform().position());
    (*moved)->transform().setRotation(point->transform().rotation());
  }
  playercam->setActive(true);
  if (firstMoved) {
    if (selected) (*selected)->setActive(true);
    Hud_Canvas->setActive(true);
  } else {
    Hud_Canvas->setActive(true);
    if (selected) (*selected)->setActive(true);
  }
  contentRoot(a)->setActive(true);
  if (a == 4) FlyButton->setActive(true);
  faceFirstGoal();
}

void Level_Manager::faceFirstGoal() {
  // The player starts behind the hero, both looking at where to go: the first goal marked, or
  // the guidance arrow's. The hero turns too, so the first view is his back, not his face.
  auto* cam = playercam ? playercam->getComponent<OrbitCamera>() : nullptr;
  if (cam == nullptr) return;
  const std::vector<GoalMarker*> goals = GoalMarker::shownIn(scene());
  const SceneObject* arrow = goals.empty() ? scene().findWithTag("Arrow") : nullptr;
  if (goals.empty() && arrow == nullptr) return;
  const glm::vec3 goal = goals.empty() ? arrow->transform().position() : goals.front()->transform().position();
  if (SceneObject* hero = cam->target.get()) faceAlong(hero->transform(), goal - hero->transform().position());
  cam->face(goal);
}

void Level_Manager::update() {
  if (!Instruction::TimeTrue) return;
  const float before = time;
  time -= Component::time().deltaTime();
  // A warning each whole second of the last ten.
  if (time > 0.0f && time < kWarningSeconds && std::ceil(time) < std::ceil(before)) AudioSource::playCue(*this, "countdown");
  // Whole seconds, rounded to the nearest.
  Timertext->text = std::to_string(std::lround(time));
  if (time > 0.0f || !Add) return;
  Component::time().setTimeScale(0.0f);
  // On a later visit the countdown runs during the cut-scene and the briefing, before the HUD
  // that holds the failure panel is up: close them and bring the HUD up, so the player sees
  // the failure instead of a frozen briefing whose OK would start the level behind it.
  if (!Hud_Canvas->activeInHierarchy()) {
    closeOpeningPanels();
    Hud_Canvas->setActive(true);
  }
  Level_Fail->setActive(true);
  if (!adchk) {
    AdPopPup->setActive(true);
    // Game time: with the scale at 0 this waits until something lets time run again.
    invoke("showad", 1.0);
    adchk = true;
  }
  Add = false;
}

void Level_Manager::showad() {
  AdsManagerAM::instance->ShowInterstitial();
  AdPopPup->setActive(false);
}

void Level_Manager::SkipScene() {
  buttonClicked();
  Instruction::instance->Instruction_Conform();
  for (const ObjectRef& entry : CutScene) {
    entry->setActive(false);
    Component::time().setTimeScale(1.0f);
  }
}

void Level_Manager::closeOpeningPanels() {
  for (const ObjectRef& entry : CutScene) entry->setActive(false);
  if (Instruction::instance.get()) Instruction::instance->isntructionCanvas->setActive(false);
}

bool Level_Manager::failed() { return !Add; }

void Level_Manager::Fail() { Level_Fail->setActive(true); }

void Level_Manager::buttonClicked() { AudioSource::playOwn(*this); }

}  // namespace sky
