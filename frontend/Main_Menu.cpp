/*
 * Moves the player between the menu's panels, with button handlers that switch one off and another
 * on. The way to a mission leads from Play or Sea_Mode to the level panel, where SelelctLevel
 * stores the level and shows the proceed button, and LevelSlect then opens the character panel.
 * The result of a rewarded advertisement comes in through CompleteMethod, which either adds to the
 * score or shows a short notice. The class-wide flags carry state beyond one menu object:
 * RewardTrue is raised here and lowered by the character panel's update.
 */
#include "frontend/Main_Menu.h"

#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Button.h"
#include "frontend/ClickSound.h"
#include "hero/Game_Play.h"
#include "progress/ProgressRules.h"
#include "progress/StoredKeys.h"

namespace sky {

// Play and Sea_Mode set this to 1, and start tests it.
ClassWide<std::int32_t> Main_Menu::C{0};
ClassWide<bool> Main_Menu::RewardTrue{false};
// Keeps the unlock in update from being stored again: start raises it, and it drops once the
// unlock is written.
ClassWide<bool> Main_Menu::Unlock_Check{false};

SKY_DESCRIBE(Main_Menu, d) {
  SKY_FIELD(d, Main_Penal);
  SKY_FIELD(d, Level_Selection);
  SKY_FIELD(d, loading);
  SKY_FIELD(d, Exit_Penal);
  SKY_FIELD(d, Setting_Penal);
  SKY_FIELD(d, Privicy_Penal);
  SKY_FIELD(d, NotReard);
  SKY_FIELD(d, CharacterSelction);
  SKY_FIELD(d, SelctButton);
  SKY_FIELD(d, Sound_Penal);
  SKY_FIELD(d, rewardedButton);
  SKY_FIELD(d, True);
  SKY_FIELD(d, RateUsLink);
  SKY_FIELD(d, MoreLink);
  SKY_FIELD(d, privicyLink);
  d.handler("Play", &Main_Menu::Play)
      .handler("Sea_Mode", &Main_Menu::Sea_Mode)
      .handler("Sea_Selection_Back", &Main_Menu::Sea_Selection_Back)
      .handler("SelelctLevel", &Main_Menu::SelelctLevel)
      .handler("LevelSlect", &Main_Menu::LevelSlect)
      .handler("SoundPenal", &Main_Menu::SoundPenal)
      .handler("SettingPenalAccept", &Main_Menu::SettingPenalAccept)
      .handler("Setting", &Main_Menu::Setting)
      .handler("SettingOk", &Main_Menu::SettingOk)
      .handler("Exit", &Main_Menu::Exit)
      .handler("ExitYes", &Main_Menu::ExitYes)
      .handler("ExitNo", &Main_Menu::ExitNo)
      .handler("RateUs", &Main_Menu::RateUs)
      .handler("More", &Main_Menu::More)
      .handler("privicy", &Main_Menu::privicy)
      .handler("Reward", &Main_Menu::Reward)
      .handler("buttonClicked", &Main_Menu::buttonClicked);
}

void Main_Menu::start() {
  Unlock_Check = true;
  // Game_Play.N is never written, so this never holds and the panels stay as laid out.
  if (Game_Play::N == 1 && C == 1) {
    Level_Selection->setActive(true);
    Main_Penal->setActive(false);
  }
}

void Main_Menu::update() {
  // Read again every frame until it holds; nothing in the game writes "unlockMode1".
  if (Unlock_Check && store().getInt(keys::unlockMode1) == 9) {
    store().setInt(keys::Unlock, 10);
    Unlock_Check = false;
  }
}

void Main_Menu::Play() {
  buttonClicked();
  Main_Penal->setActive(false);
  Level_Selection->setActive(true);
  C = 1;
}

// Unlike Play, this leaves the main panel's state alone.
void Main_Menu::Sea_Mode() {
  buttonClicked();
  Level_Selection->setActive(true);
  C = 1;
}

void Main_Menu::Sea_Selection_Back() {
  buttonClicked();
  Level_Selection->setActive(false);
  Main_Penal->setActive(true);
  // Hidden again so that going on takes a fresh pick of a level.
  SelctButton->setActive(false);
}

// The level is stored exactly as the button passes it, with no range check, and a later pick
// replaces it. The proceed button appears only after the store is written.
void Main_Menu::SelelctLevel(std::int32_t level) {
  buttonClicked();
  store().setInt(keys::Levels, level);
  SelctButton->setActive(true);
}

void Main_Menu::LevelSlect() {
  Level_Selection->setActive(false);
  CharacterSelction->setActive(true);
}

// SettingPenalAccept is the way back from this panel, whereas the panel that Setting opens is
// closed by SettingOk.
void Main_Menu::SoundPenal() {
  buttonClicked();
  Main_Penal->setActive(false);
  Sound_Penal->setActive(true);
}

void Main_Menu::SettingPenalAccept() {
  buttonClicked();
  Main_Penal->setActive(true);
  Sound_Penal->setActive(false);
}

void Main_Menu::Setting() {
  buttonClicked();
  Main_Penal->setActive(false);
  Setting_Penal->setActive(true);
}

void Main_Menu::SettingOk() {
  buttonClicked();
  Setting_Penal->setActive(false);
  Main_Penal->setActive(true);
}

// The question opens without hiding the main panel, so ExitNo only has to close it again.
void Main_Menu::Exit() {
  buttonClicked();
  Exit_Penal->setActive(true);
}

void Main_Menu::ExitYes() {
  // The quit request goes first; the click still plays in the frame the run ends.
  runtime().platform().quit();
  buttonClicked();
}

void Main_Menu::ExitNo() {
  Exit_Penal->setActive(false);
  buttonClicked();
}

void Main_Menu::RateUs() {
  buttonClicked();
  runtime().platform().openAddress(RateUsLink);
}

void Main_Menu::More() {
  buttonClicked();
  runtime().platform().openAddress(MoreLink);
}

void Main_Menu::privicy() {
  buttonClicked();
  runtime().platform().openAddress(privicyLink);
}

void Main_Menu::Reward() {}

void Main_Menu::buttonClicked() { playClickSound(*this); }

// A completed view adds 100 to the score and raises RewardTrue, and returns before the notice.
// Otherwise the score stays as it is and the notice shows for half a second.
void Main_Menu::CompleteMethod(bool completed, const std::string& advertiser) {
  log().line("Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
  if (completed) {
    AddToScore(store(), 100);
    RewardTrue = true;
    return;
  }
  NotReard->setActive(true);
  // Started without being awaited, so this method returns while the notice is still showing.
  Rewardwait();
}

TimedSequence Main_Menu::Rewardwait() {
  co_await wait(0.5);  // game time: stands still while the time scale is 0
  NotReard->setActive(false);
}

}  // namespace sky
