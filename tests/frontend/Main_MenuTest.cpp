/*
 * Checks the main menu by calling its handlers, directly or by name, and reading which panels
 * show, what is stored, which addresses were opened and how many clicks played. The fixture's
 * constructor builds the menu and runs its first frame, so a test starts on an opened menu. A test
 * that wants another opening state calls freshScene(), sets the state and then calls build().
 * Main_Menu::C and Game_Play::N are class-wide and survive a scene change, while menu_ points into
 * the scene it was built in.
 */
#include "frontend/Main_Menu.h"

#include <set>

#include "engine/platform/HeadlessPlatform.h"
#include "hero/Game_Play.h"
#include "tests/frontend/MenuFixture.h"

namespace sky::test {
namespace {

class Main_MenuTest : public MenuFixture {
 protected:
  Main_MenuTest() { build(); }
  // The menu's panels as the scene lays them out: only the main panel showing.
  void build() {
    menu_ = &withClick<Main_Menu>("UI");
    const std::pair<const char*, ObjectRef Main_Menu::*> panels[] = {
        {"Main_Penal", &Main_Menu::Main_Penal},       {"Level_Selection", &Main_Menu::Level_Selection},
        {"Exit_Penal", &Main_Menu::Exit_Penal},       {"Setting_Penal", &Main_Menu::Setting_Penal},
        {"NotReard", &Main_Menu::NotReard},           {"CharacterSelction", &Main_Menu::CharacterSelction},
        {"SelctButton", &Main_Menu::SelctButton},     {"Sound_Penal", &Main_Menu::Sound_Penal},
    };
    for (const auto& [name, field] : panels) menu_->*field = make(name, std::string(name) == "Main_Penal").ref();
    menu_->RateUsLink = "https://example.org/store/skyguard";
    menu_->MoreLink = "https://example.org/store/maker";
    menu_->privicyLink = "https://example.org/privacy";
    rt.frame();
  }
  // Names the objects switched on by their own flag, leaving out "UI", which carries the menu
  // component and would be in each result.
  std::set<std::string> showing() const {
    std::set<std::string> out;
    for (const auto& [name, o] : objects)
      if (name != "UI" && o->activeSelf()) out.insert(name);
    return out;
  }
  const std::vector<HeadlessPlatform::Request>& requests() {
    // The reference cast throws if the runtime's platform is not a headless one, so a replacement
    // platform has to derive from it, as QuitWitness does.
    return dynamic_cast<HeadlessPlatform&>(rt.platform()).requests();
  }

  Main_Menu* menu_ = nullptr;
  Main_Menu& menu() { return *menu_; }
};

TEST_F(Main_MenuTest, PanelHandlersSwitchPanelsAndClick) {
  using Set = std::set<std::string>;
  struct Case {
    const char* handler;
    Set before;
    Set after;
    bool clicks;
  };
  // Panels in before but not in after must be hidden by the handler, and panels in neither must
  // stay hidden. Sea_Mode and Exit open their panel over the main one; LevelSlect leaves
  // SelctButton as it was, while Sea_Selection_Back hides it; LevelSlect and Reward play no click.
  const Case cases[] = {
      {"Play", {"Main_Penal"}, {"Level_Selection"}, true},
      {"Sea_Mode", {"Main_Penal"}, {"Main_Penal", "Level_Selection"}, true},
      {"Sea_Selection_Back", {"Main_Penal", "Level_Selection", "SelctButton"}, {"Main_Penal"}, true},
      {"Sea_Selection_Back", {"Level_Selection"}, {"Main_Penal"}, true},
      {"LevelSlect", {"Level_Selection", "SelctButton"}, {"CharacterSelction", "SelctButton"}, false},
      {"SoundPenal", {"Main_Penal"}, {"Sound_Penal"}, true},
      {"SettingPenalAccept", {"Sound_Penal"}, {"Main_Penal"}, true},
      {"Setting", {"Main_Penal"}, {"Setting_Penal"}, true},
      {"SettingOk", {"Setting_Penal"}, {"Main_Penal"}, true},
      {"Exit", {"Main_Penal"}, {"Main_Penal", "Exit_Penal"}, true},
      {"ExitNo", {"Main_Penal", "Exit_Penal"}, {"Main_Penal"}, true},
      {"Reward", {"Main_Penal"}, {"Main_Penal"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handler);
    for (auto& [name, o] : objects)
      if (name != "UI") o->setActive(c.before.count(name) > 0);
    // The menu is shared by the cases, so sounds from the case before are dropped; clicks() counts
    // what has played since.
    rt.audio().clearPlayed();
    ASSERT_TRUE(rt.callHandler(menu(), c.handler));
    EXPECT_EQ(showing(), c.after);
    EXPECT_EQ(clicks(), c.clicks ? 1 : 0);
  }
}

TEST_F(Main_MenuTest, OpeningTheLevelSelectionIsRememberedForTheRun) {
  EXPECT_EQ(Main_Menu::C, 0);
  menu().Sea_Mode();
  EXPECT_EQ(Main_Menu::C, 1);
  menu().Sea_Selection_Back();
  EXPECT_EQ(Main_Menu::C, 1) << "never reset";
  freshScene();
  EXPECT_EQ(Main_Menu::C, 1) << "a scene load keeps it";
}

TEST_F(Main_MenuTest, OpensOnTheLevelSelectionOnlyWhenTheHudFlagAndAnOpenedSelectionBothSayOne) {
  struct Case {
    int n, c;
    bool onLevelSelection;
  };
  for (const Case k : {Case{0, 0, false}, Case{0, 1, false}, Case{1, 0, false}, Case{1, 1, true}}) {
    SCOPED_TRACE(std::to_string(k.n) + "," + std::to_string(k.c));
    freshScene();
    // Both flags must be set before build(), whose frame is where the menu chooses its opening
    // panel.
    Game_Play::N = k.n;
    Main_Menu::C = k.c;
    build();
    EXPECT_EQ(active("Level_Selection"), k.onLevelSelection);
    EXPECT_EQ(active("Main_Penal"), !k.onLevelSelection);
  }
}

TEST_F(Main_MenuTest, ChoosingALevelStoresItAndShowsTheProceedButtonWithoutLoading) {
  menu().Play();
  rt.callHandler(menu(), "SelelctLevel", 4);
  EXPECT_EQ(pref("Levels"), 4);
  EXPECT_TRUE(active("SelctButton"));
  rt.callHandler(menu(), "SelelctLevel", 7);
  EXPECT_EQ(pref("Levels"), 7) << "the second choice wins";
  EXPECT_FALSE(rt.scenes().request()) << "choosing a level loads nothing";
}

TEST_F(Main_MenuTest, UnlockModeNineOpensEveryLevelOncePerMenuVisit) {
  EXPECT_TRUE(Main_Menu::Unlock_Check) << "armed when the menu starts";
  // 8 must leave the stored 3 alone and keep the menu armed; 9 then raises it to 10. Writing 2
  // while the mode is still 9 shows that a fired menu no longer acts.
  pref("Unlock", 3);
  pref("unlockMode1", 8);
  rt.runFrames(3);
  EXPECT_EQ(pref("Unlock"), 3);
  EXPECT_TRUE(Main_Menu::Unlock_Check);

  pref("unlockMode1", 9);
  rt.frame();
  EXPECT_EQ(pref("Unlock"), 10) << "read again every frame until it holds";
  EXPECT_FALSE(Main_Menu::Unlock_Check);
  pref("Unlock", 2);
  rt.frame();
  EXPECT_EQ(pref("Unlock"), 2) << "disarmed: fires once";
}

TEST_F(Main_MenuTest, ARewardedVideoWatchedToTheEndPaysOneHundred) {
  pref("Secore", 250);
  menu().CompleteMethod(true, "VideoNet");
  EXPECT_TRUE(rt.log().contains("Closed rewarded from: VideoNet -> Completed True"));
  EXPECT_EQ(pref("Secore"), 350);
  EXPECT_TRUE(Main_Menu::RewardTrue);
  EXPECT_FALSE(active("NotReard"));
}

TEST_F(Main_MenuTest, ARewardedVideoClosedEarlyShowsTheNoticeForHalfASecondOfGameTime) {
  pref("Secore", 250);
  rt.time().setTimeScale(0.0f);  // the menu entered from a frozen mission
  menu().CompleteMethod(false, "VideoNet");
  EXPECT_TRUE(rt.log().contains("Closed rewarded from: VideoNet -> Completed False"));
  EXPECT_EQ(pref("Secore"), 250);
  EXPECT_FALSE(Main_Menu::RewardTrue);
  EXPECT_TRUE(active("NotReard"));
  rt.runFrames(60);
  EXPECT_TRUE(active("NotReard")) << "the wait stands still at time scale 0";
  rt.time().setTimeScale(1.0f);
  // 29 frames are 0.483 s, still short of the 0.5; the next two reach 0.517 s, past it with a
  // frame to spare, so rounding at exactly 30 frames does not matter.
  rt.runFrames(29, 1.0 / 60);
  EXPECT_TRUE(active("NotReard"));
  rt.runFrames(2, 1.0 / 60);
  EXPECT_FALSE(active("NotReard"));
}

TEST_F(Main_MenuTest, LinksOpenTheirAddressesAndRefuseAnythingButTheWeb) {
  menu().RateUs();
  menu().More();
  menu().privicy();
  ASSERT_EQ(requests().size(), 3u);
  EXPECT_EQ(requests()[0].first, "https://example.org/store/skyguard");
  EXPECT_EQ(requests()[1].first, "https://example.org/store/maker");
  EXPECT_EQ(requests()[2].first, "https://example.org/privacy");
  EXPECT_EQ(clicks(), 3);

  // A refused address still plays its click, so the click count goes up to 4 while the requests
  // stay at 3.
  menu().privicyLink = "file:///etc/passwd";
  menu().privicy();
  EXPECT_EQ(requests().size(), 3u) << "nothing opened";
  EXPECT_TRUE(rt.log().contains(
      "platform: refused to open \"file:///etc/passwd\": only http and https addresses are opened"));
  EXPECT_EQ(clicks(), 4);
}

// Notes how many clicks had played when the quit was asked for.
class QuitWitness : public HeadlessPlatform {
 public:
  QuitWitness(Runtime& rt) : HeadlessPlatform(rt.log()), rt_(rt) {}
  // Stays at 99 if quitting() never runs, so the 0 expected below also proves that it was reached.
  std::size_t clicksAtQuit = 99;

 protected:
  void quitting() override {
    clicksAtQuit = rt_.audio().played().size();
    HeadlessPlatform::quitting();
  }

 private:
  Runtime& rt_;
};

TEST_F(Main_MenuTest, ExitYesAsksToQuitBeforeTheClick) {
  auto witness = std::make_unique<QuitWitness>(rt);
  // Taken before the platform is handed over, since witness is empty after the move.
  auto& w = *witness;
  rt.setPlatform(std::move(witness));
  menu().ExitYes();
  EXPECT_TRUE(rt.platform().quitRequested());
  EXPECT_EQ(w.clicksAtQuit, 0u);
  EXPECT_EQ(clicks(), 1);
}

}  // namespace
}  // namespace sky::test
