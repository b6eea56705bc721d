#pragma once
// Level_Manager: sets up "Gameplay" for the level stored under "Levels" and runs its countdown.
// When it starts: time runs, the enemy count is reset, the environment is placed, the hero wears
// the chosen costume, the level's cut-scene opens and its time limit is set. LevelsCheck (the
// briefing's OK) places the playable character at the level's start point and shows the level's
// content, camera and HUD. The countdown runs once Instruction.TimeTrue is raised, sounding the
// cue "countdown" at each whole second of its last ten; when it runs out the game freezes
// behind the failure panel, and an interstitial waits for time to run again; when that happens
// before the level is in play, the opening panels close so the failure shows.
#include <cstdint>
#include <vector>

#include "engine/core/ClassWide.h"
#include "engine/core/Component.h"

namespace sky {

class Material;
class Text;

class Level_Manager : public Component {
  SKY_COMPONENT(Level_Manager)
 public:
  ObjectRef AdPopPup;
  // Entry L-1 is level L's opening cut-scene.
  std::vector<ObjectRef> CutScene;
  // Content roots, activated when their level begins.
  ObjectRef L1, L2, L3, L4, L5, L6, L7, L8, L9, L10;
  // Start points: only their position and rotation are used.
  ObjectRef RL1, RL2, RL3, RL4, RL5, RL6, RL7, RL8, RL9, RL10;
  ObjectRef charecterbody;
  // Seconds left; the level's limit replaces the editor value when the component starts.
  float time = 0.0f;
  TemplateRef Envirnmnet;
  std::vector<Ref<Material>> chacter_materials;
  ObjectRef playercam;
  Ref<Text> Timertext;
  ObjectRef FlyButton;
  ObjectRef Hud_Canvas;
  ObjectRef Level_Fail;
  std::int32_t a = 0;
  std::vector<ObjectRef> SelectCharacter;
  std::int32_t SlectedCharacterIndex = 0;
  bool adchk = false;

  static ClassWide<Ref<Level_Manager>> instance;
  // The countdown's failure step may still run in this visit.
  static ClassWide<bool> Add;
  // The countdown's failure step has run in this visit: time stays frozen behind its panel.
  static bool failed();

  void start() override;
  void update() override;

  void LevelsCheck();
  void SkipScene();
  void Fail();
  void showad();
  void buttonClicked();

  // The time limit of a level 1..10, in seconds.
  static float timeLimit(std::int32_t level);

 private:
  void faceFirstGoal();
  ObjectRef contentRoot(std::int32_t level) const;
  ObjectRef startPoint(std::int32_t level) const;
  // Level 1..10's cut-scene entry, or nothing (with a log line) when the list is short.
  const ObjectRef* cutSceneOf(std::int32_t level);
  const ObjectRef* character(std::int32_t index) const;
  // The cut-scene and the briefing, closed when the level fails before it is in play.
  void closeOpeningPanels();
};

}  // namespace sky
