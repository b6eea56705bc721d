// The game's side of the packages' hooks: the hero's flight toggle serves the HUD's one-shot
// fly request, and the hero's end of life shows the level's failure panel.
#include "engine/core/SceneObject.h"
#include "hero/Game_Play.h"
#include "mission/Level_Manager.h"
#include "packages/character/HeroController.h"
#include "packages/locomotion/FlightMode.h"

namespace sky {
namespace {

void showLevelFail(HeroController&) {
  // The panel and nothing else: no reload, no time scale, no stored key.
  Level_Manager::instance->Level_Fail->setActive(true);
}

[[maybe_unused]] const bool kInstalled = [] {
  FlightMode::toggleRequest = &Game_Play::Fly;
  HeroController::endOfLifeRoutine = &showLevelFail;
  return true;
}();

}  // namespace
}  // namespace sky
