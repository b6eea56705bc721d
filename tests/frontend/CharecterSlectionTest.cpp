/*
 * Runs the costume panel in a bare scene and checks what it leaves in object visibility, texts,
 * log lines and the settings store. A test writes the stored state it needs, calls open() to build
 * the panel and run one frame, then calls the panel's handlers directly. In the store a costume's
 * index is the key of its ownership, "CurrentDriver" holds the chosen costume and "Secore" the
 * balance.
 */
#include "frontend/CharecterSlection.h"

#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/Main_Menu.h"
#include "tests/frontend/MenuFixture.h"

namespace sky::test {
namespace {

// The hero-selection panel with four costumes priced 0, 100, 200 and 300, and the level
// selection it returns to. Costume and stats displays are hidden until the panel shows one.
class CharecterSlectionTest : public MenuFixture {
 protected:
  static constexpr int kCostumes = 4;

  // Writes storedCostume to "CurrentDriver" itself, so a value put there earlier is lost;
  // ownership and score must be in the store before the call. After freshScene() it has to be
  // called again, because panel and slider still point into the replaced scene.
  CharecterSlection& open(int storedCostume = 0) {
    pref("CurrentDriver", storedCostume);
    auto& c = withClick<CharecterSlection>("Charecterslection_pnl");
    const std::pair<const char*, ObjectRef CharecterSlection::*> parts[] = {
        {"levelslection_Pnl", &CharecterSlection::levelslection_Pnl}, {"loading_pnl", &CharecterSlection::loading_pnl},
        {"SelctButton", &CharecterSlection::SelctButton},             {"Lock", &CharecterSlection::Lock},
        {"buybtn", &CharecterSlection::buybtn},                       {"playbtn", &CharecterSlection::playbtn},
        {"buypnl", &CharecterSlection::buypnl},
    };
    // These start hidden, so a part found active later was switched on by the panel or by the
    // test. loading_pnl must exist before the slider below is made as its child.
    for (const auto& [name, field] : parts) c.*field = make(name, false).ref();
    c.Charecterslection_pnl = ref("Charecterslection_pnl");
    slider = &make("loading_slider", true, "loading_pnl").addComponent<Slider>();
    c.loading_slider = ref("loading_slider");
    for (int i = 0; i < kCostumes; ++i) {
      c.Driveres.push_back(make("Costume" + std::to_string(i), false).ref());
      c.stats.push_back(make("Stats" + std::to_string(i), false).ref());
    }
    c.prices = {0, 100, 200, 300};
    c.cointext = make("cointext").addComponent<Text>().refAs<Text>();
    c.pricetext = make("pricetext").addComponent<Text>().refAs<Text>();
    c.next = make("next").addComponent<Button>().refAs<Button>();
    c.previous = make("previous").addComponent<Button>().refAs<Button>();
    panel = &c;
    // Runs only after the fields are filled, since the panel picks its opening costume from them
    // in this frame.
    rt.frame();
    return c;
  }
  // Returns the index of the visible costume, or -1 when none is; a second visible costume or a
  // stats panel out of step fails the test from in here.
  int shownCostume() {
    int shown = -1;
    for (int i = 0; i < kCostumes; ++i) {
      const bool costume = active("Costume" + std::to_string(i));
      EXPECT_EQ(costume, active("Stats" + std::to_string(i))) << "stats follow costume " << i;
      if (costume) {
        EXPECT_EQ(shown, -1) << "one costume at a time";
        shown = i;
      }
    }
    return shown;
  }
  // Lock, Buy and Play as shown: "locked" is lock and Buy with no Play, "play" the opposite.
  std::string offer() {
    // Other combinations come back as "mixed", which no test expects, so a half-switched offer
    // fails the comparison.
    if (!active("Lock") && !active("buybtn") && active("playbtn")) return "play";
    if (active("Lock") && active("buybtn") && !active("playbtn")) return "locked";
    return "mixed";
  }
  std::string text(const char* name) { return objects.at(name)->getComponent<Text>()->text; }

  CharecterSlection* panel = nullptr;
  Slider* slider = nullptr;
};

TEST_F(CharecterSlectionTest, OpensOnTheStoredCostumeOfferingPlayEvenIfNotOwned) {
  // Frozen before the panel opens, so the scale of 1 checked below can only come from the panel.
  rt.time().setTimeScale(0.0f);
  open(2);
  EXPECT_EQ(shownCostume(), 2);
  EXPECT_EQ(panel->activeobjectidx, 2);
  EXPECT_EQ(offer(), "play");
  EXPECT_EQ(pref("0"), 1) << "costume 0 is always owned";
  EXPECT_EQ(pref("2"), 0);
  EXPECT_EQ(rt.time().timeScale(), 1.0f) << "a frozen mission left through Home runs again";
  EXPECT_EQ(rt.screen().sleepTimeout, Screen::kNeverSleep);
  EXPECT_EQ(CharecterSlection::instance.get().get(), panel);
  EXPECT_EQ(text("pricetext"), "200");
  EXPECT_TRUE(active("next"));
  EXPECT_TRUE(active("previous"));
}

TEST_F(CharecterSlectionTest, AStoredCostumeThePanelDoesNotHaveOpensOnCostumeZero) {
  for (const int stored : {4, 17, -1}) {
    SCOPED_TRACE(stored);
    freshScene();
    open(stored);
    EXPECT_EQ(shownCostume(), 0);
    EXPECT_EQ(text("pricetext"), "0");
    EXPECT_TRUE(rt.log().contains("CharecterSlection on /Charecterslection_pnl: stored costume " +
                                  std::to_string(stored) + " is not one of the 4 costumes, showing costume 0"));
    EXPECT_EQ(pref("CurrentDriver"), stored) << "only a choice stores a costume";
  }
}

TEST_F(CharecterSlectionTest, BrowsingForwardShowsOwnershipAndSelectsOwnedCostumesAtOnce) {
  pref("2", 1);
  open(0);
  EXPECT_FALSE(active("previous")) << "hidden on costume 0 every frame";

  panel->Next_fn();
  EXPECT_EQ(shownCostume(), 1);
  EXPECT_EQ(offer(), "locked");
  EXPECT_EQ(pref("CurrentDriver"), 0);
  EXPECT_TRUE(active("previous"));

  panel->Next_fn();
  EXPECT_EQ(shownCostume(), 2);
  EXPECT_EQ(offer(), "play");
  EXPECT_EQ(pref("CurrentDriver"), 2) << "an owned costume is chosen without Play";

  panel->Next_fn();
  EXPECT_EQ(shownCostume(), 3);
  EXPECT_FALSE(active("next")) << "no costume after the last";
  rt.frame();
  EXPECT_EQ(text("pricetext"), "300");
  EXPECT_EQ(rt.audio().played().size(), 3u);

  panel->Next_fn();  // called with the button hidden: nothing beyond the click
  EXPECT_EQ(shownCostume(), 3);
  EXPECT_EQ(panel->activeobjectidx, 3);
}

TEST_F(CharecterSlectionTest, BrowsingBackGrantsACostumeWhoseBalanceReachesThePrice) {
  // One below, exactly at and one above the price: 200 granting the costume shows that the balance
  // has to be at least the price, not more than it.
  struct Case {
    int score;
    bool granted;
  };
  // Back from costume 3 (locked) onto costume 2, priced 200.
  for (const Case c : {Case{199, false}, Case{200, true}, Case{201, true}}) {
    SCOPED_TRACE(c.score);
    freshScene();
    pref("2", 0);  // the store outlives each case's scene
    pref("Secore", c.score);
    open(0);
    panel->Next_fn();
    panel->Next_fn();
    panel->Next_fn();
    ASSERT_EQ(offer(), "locked");
    panel->previous_fn();
    EXPECT_EQ(shownCostume(), 2);
    EXPECT_TRUE(active("next"));
    EXPECT_EQ(pref("2"), c.granted ? 1 : 0);
    EXPECT_EQ(offer(), c.granted ? "play" : "locked") << "below the price the offer stays as it was";
    EXPECT_EQ(pref("CurrentDriver"), c.granted ? 2 : 0);
    EXPECT_EQ(pref("Secore"), c.score) << "the score is never charged";
  }
}

TEST_F(CharecterSlectionTest, BackOntoAnUnaffordableCostumeKeepsPlayForTheOneLeft) {
  // Owning costumes 1 and 2 keeps Play on offer on the way forward, and the second step stores 2,
  // so the 1 read at the end is not the value left by the forward steps.
  pref("1", 1);
  pref("2", 1);
  open(0);
  panel->Next_fn();
  panel->Next_fn();
  ASSERT_EQ(offer(), "play");
  panel->previous_fn();  // costume 1 costs 100, the score is 0
  EXPECT_EQ(shownCostume(), 1);
  EXPECT_EQ(offer(), "play");
  panel->played_fn();
  EXPECT_EQ(pref("CurrentDriver"), 1) << "Play stores the costume on show";
}

TEST_F(CharecterSlectionTest, EveryFrameShowsTheScoreAndTakesTheRewardFlag) {
  pref("Secore", 40);
  open(1);
  EXPECT_EQ(text("cointext"), "40");
  EXPECT_EQ(text("pricetext"), "100");
  pref("Secore", 140);
  Main_Menu::RewardTrue = true;
  rt.frame();
  EXPECT_EQ(text("cointext"), "140");
  EXPECT_FALSE(Main_Menu::RewardTrue);
}

TEST_F(CharecterSlectionTest, CostumeZeroAlwaysOffersPlay) {
  pref("0", 0);
  open(0);
  // Sets the exact opposite of the play offer by hand; the next frame has to undo the three
  // switches.
  objects.at("Lock")->setActive(true);
  objects.at("buybtn")->setActive(true);
  objects.at("playbtn")->setActive(false);
  rt.frame();
  EXPECT_EQ(offer(), "play");
}

TEST_F(CharecterSlectionTest, PlayOpensTheLoadingPanelAndAFullSliderLoadsGameplay) {
  pref("3", 1);
  open(3);
  panel->played_fn();
  EXPECT_TRUE(active("loading_pnl"));
  EXPECT_EQ(pref("CurrentDriver"), 3);

  // The limit itself must not load. The comparison has to be in float: 0.99f is slightly above
  // 0.99 as a double, so a double limit would already let it pass.
  slider->value = 0.99f;
  // Gameplay needs a builder before the slider passes the limit. The load replaces the scene, so
  // panel and slider must not be used after it.
  rt.scenes().addBuilder("Gameplay", [](Scene&) {});
  rt.frame();
  EXPECT_EQ(rt.scene().name(), "") << "0.99 is not past 0.99";
  slider->value = 0.995f;
  rt.frame();
  EXPECT_EQ(rt.scene().name(), "Gameplay");
}

TEST_F(CharecterSlectionTest, BackReturnsToTheLevelSelectionAndHidesItsProceedButton) {
  open(0);
  // Switched on first, because open() makes it hidden and the check after back_fn would otherwise
  // hold without back_fn doing anything.
  objects.at("SelctButton")->setActive(true);
  panel->buymethod_fn();
  EXPECT_TRUE(active("buypnl"));
  panel->no();
  EXPECT_FALSE(active("buypnl"));
  panel->back_fn();
  EXPECT_FALSE(active("Charecterslection_pnl"));
  EXPECT_TRUE(active("levelslection_Pnl"));
  EXPECT_FALSE(active("SelctButton"));
  EXPECT_EQ(clicks(), 3);
}

}  // namespace
}  // namespace sky::test
