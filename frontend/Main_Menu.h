#pragma once
// Main_Menu: the menu scene's panel switcher. Play opens the level selection, a level button
// stores its number under "Levels" and shows the proceed button, which opens the hero selection.
// It also opens the sound, settings and exit panels, the three web pages, quits, and holds the
// result handler of a rewarded video. Every handler except LevelSlect and Reward plays the click.
#include <cstdint>
#include <string>

#include "engine/core/ClassWide.h"
#include "engine/core/Component.h"

namespace sky {

class Button;

class Main_Menu : public Component {
  SKY_COMPONENT(Main_Menu)
 public:
  ObjectRef Main_Penal;
  ObjectRef Level_Selection;
  ObjectRef loading;  // no handler uses it
  ObjectRef Exit_Penal;
  ObjectRef Setting_Penal;
  ObjectRef Privicy_Penal;  // no handler uses it
  // 1 once the level selection was opened in this run; never reset.
  static ClassWide<std::int32_t> C;
  // A rewarded video was watched to the end: the hero selection shows the score again.
  static ClassWide<bool> RewardTrue;
  ObjectRef NotReard;
  ObjectRef CharacterSelction;
  ObjectRef SelctButton;
  ObjectRef Sound_Penal;
  Ref<Button> rewardedButton;  // no handler uses it
  bool True = false;           // no handler uses it
  // Armed each time the menu starts; disarmed once "unlockMode1" opened every level.
  static ClassWide<bool> Unlock_Check;
  // The pages RateUs, More and privicy open: the game's store page, the maker's store
  // listing, the privacy policy.
  std::string RateUsLink;
  std::string MoreLink;
  std::string privicyLink;

  void start() override;
  void update() override;

  void Play();
  void Sea_Mode();
  void Sea_Selection_Back();
  void SelelctLevel(std::int32_t level);
  void LevelSlect();
  void SoundPenal();
  void SettingPenalAccept();
  void Setting();
  void SettingOk();
  void Exit();
  void ExitYes();
  void ExitNo();
  void RateUs();
  void More();
  void privicy();
  void Reward();
  void buttonClicked();

  // Result of a rewarded video: completed tells whether it was watched to the end.
  void CompleteMethod(bool completed, const std::string& advertiser);
  TimedSequence Rewardwait();
};

}  // namespace sky
