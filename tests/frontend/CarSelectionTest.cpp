/*
 * Drives the car shop through opening, browsing, buying, selecting and leaving, and checks what
 * the player would see, what is stored and what is logged. Each test sets the stored coins and
 * purchases first, then builds the shop and opens it, because opening reloads the balance and
 * starts again at car 0. The helpers reduce the screen to short strings for the arrows and the
 * offer, so whole states can be compared at once.
 */
#include "frontend/CarSelection.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/frontend/MenuFixture.h"

namespace sky::test {
namespace {

// The car shop on its own panel object, with a row of cars (default prices 0, 1250, 1800),
// the arrows, Select and Buy, the price button and the balance, each label a first child.
class CarSelectionTest : public MenuFixture {
 protected:
  // Builds the closed shop and connects its fields by hand. Call it once for a scene, after the
  // stored values are set and before openShop; the other helpers rely on the shop_ and the objects
  // it leaves behind.
  CarSelection& build(int cars = 3) {
    auto& shop = withClick<CarSelection>("CarSelection");
    objects.at("CarSelection")->setActive(false);  // the menu opens it
    // Pairs each object's name with the member it fills, so one loop can create and connect them
    // all. The names double as the keys by which active() and objects find them later.
    const std::pair<const char*, ObjectRef CarSelection::*> parts[] = {
        {"_animatingHand", &CarSelection::_animatingHand},
        {"_leftButton", &CarSelection::_leftButton},
        {"_rightButton", &CarSelection::_rightButton},
        {"_liveMenu", &CarSelection::_liveMenu},
        {"_mainMenuPanel", &CarSelection::_mainMenuPanel},
        {"_levelSelectionPanel", &CarSelection::_levelSelectionPanel},
        {"_notEnoughPanel", &CarSelection::_notEnoughPanel},
        {"_select", &CarSelection::_select},
        {"_buy", &CarSelection::_buy},
        {"_carSelection", &CarSelection::_carSelection},
    };
    for (const auto& [name, field] : parts) shop.*field = make(name, std::string(name) == "_animatingHand").ref();
    for (const char* name : {"_priceButton", "_coins"}) {
      make(name).addComponent<Button>();
      make(std::string(name) + "Label", true, name).addComponent<Text>();
    }
    shop._priceButton = objects.at("_priceButton")->getComponent<Button>()->refAs<Button>();
    shop._coins = objects.at("_coins")->getComponent<Button>()->refAs<Button>();
    for (int i = 0; i < cars; ++i) shop._vehicles.push_back(make("Car" + std::to_string(i), i == 2).ref());
    // Shortens the price list to match the two cars, since the default one has three entries.
    if (cars == 2) shop._prices = {0, 1250};
    rt.frame();
    shop_ = &shop;
    return shop;
  }
  // The frame after activation lets the shop's opening take effect before a test looks at it.
  void openShop() {
    objects.at("CarSelection")->setActive(true);
    rt.frame();
  }
  // Looks at all cars instead of stopping at the first active one, so a second car on show fails
  // the check. Returns -1 when none is shown.
  int shownCar() {
    int shown = -1;
    for (std::size_t i = 0; i < shop_->_vehicles.size(); ++i)
      if (shop_->_vehicles[i]->activeSelf()) {
        EXPECT_EQ(shown, -1) << "one car at a time";
        shown = static_cast<int>(i);
      }
    return shown;
  }
  // "select", or "buy:" and the price text as shown.
  std::string state() {
    // All three objects have to agree. Any other combination gives "mixed", which no test expects,
    // so a half-updated screen fails. The price text is taken as it stands, including a leading
    // space.
    if (active("_select") && !active("_buy") && !active("_priceButton")) return "select";
    if (!active("_select") && active("_buy") && active("_priceButton")) return "buy:" + label("_priceButton");
    return "mixed";
  }
  std::string arrows() { return std::string(active("_leftButton") ? "L" : "-") + (active("_rightButton") ? "R" : "-"); }
  std::string label(const char* button) { return objects.at(std::string(button) + "Label")->getComponent<Text>()->text; }
  float height(int car) { return shop_->_vehicles[static_cast<std::size_t>(car)]->transform().position().y; }
  // Runs one call a letter: r for right, l for left, n for nextCar. Other letters do nothing.
  void run(const std::string& steps) {
    for (const char s : steps) {
      if (s == 'r') shop_->right();
      if (s == 'l') shop_->left();
      if (s == 'n') shop_->nextCar();
    }
  }

  CarSelection* shop_ = nullptr;
};

TEST_F(CarSelectionTest, OpeningStartsAtCarZeroWithTheBalanceReloaded) {
  pref("Coins", 500);
  pref("Car0", 0);
  build();
  openShop();
  EXPECT_EQ(shownCar(), 0);
  EXPECT_EQ(arrows(), "-R");
  EXPECT_EQ(state(), "select") << "car 0 is offered without asking its purchase key";
  EXPECT_EQ(label("_coins"), " 500");
  EXPECT_TRUE(active("_carSelection"));
  EXPECT_TRUE(rt.log().contains("-->> CarSelection enabled\n\n"));
  EXPECT_TRUE(rt.log().contains("CurrentCarIndex-->>: 0 Price--->> 0"));

  // 70 frames make 1.167 s and 73 make 1.217 s, one on each side of the 1.2 s limit.
  rt.runFrames(70, 1.0 / 60);  // 1.17 s
  EXPECT_TRUE(active("_animatingHand"));
  rt.runFrames(3, 1.0 / 60);
  EXPECT_FALSE(active("_animatingHand")) << "hidden 1.2 s after opening";
}

TEST_F(CarSelectionTest, ArrowsAndNextCarGiveTheStatesAndTextsTheShopAlwaysHad) {
  struct Case {
    const char* steps;
    bool car0Bought;
    bool car1Bought;
    int car;
    const char* arrows;
    const char* state;
    const char* log;
  };
  // Car 0 is offered freely on opening and through nextCar, but going back to it with the left
  // arrow asks for its key, hence "buy:0" after "rl". nextCar leaves the arrows as they were,
  // which is why "rrn" shows car 0 with "L-", and it writes the price with a leading space. A step
  // against either end changes nothing.
  const Case cases[] = {
      {"r", false, false, 1, "LR", "buy:1250", "CurrentCarIndex-->>: 1 Price--->> 1250"},
      {"rr", false, false, 2, "L-", "buy:1800", "CurrentCarIndex-->>: 2 Price--->> 1800"},
      {"rrr", false, false, 2, "L-", "buy:1800", "CurrentCarIndex-->>: 2 Price--->> 1800"},
      {"r", false, true, 1, "LR", "select", "CurrentCarIndex-->>: 1 Price--->> 1250"},
      {"rl", false, false, 0, "-R", "buy:0", "CurrentCarIndex-->>: 0 Price--->> 0"},
      {"rl", true, false, 0, "-R", "select", "CurrentCarIndex-->>: 0 Price--->> 0"},
      {"l", false, false, 0, "-R", "select", "CurrentCarIndex-->>: 0 Price--->> 0"},
      {"n", false, false, 1, "-R", "buy: 1250", "CurrentCarIndex-->>: 1 Price--->> 1250"},
      {"n", false, true, 1, "-R", "select", "CurrentCarIndex-->>: 1 Price--->> 1250"},
      {"nn", false, false, 2, "-R", "buy: 1800", "CurrentCarIndex-->>: 2 Price--->> 1800"},
      {"nnn", false, false, 0, "-R", "select", "CurrentCarIndex-->>: 0 Price--->> 0"},
      {"rrn", false, false, 0, "L-", "select", "CurrentCarIndex-->>: 0 Price--->> 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.steps) + (c.car0Bought ? " car0 bought" : "") + (c.car1Bought ? " car1 bought" : ""));
    // Each case needs a new scene, because arrows and the current car would otherwise carry over
    // from the one before.
    freshScene();
    pref("Car0", c.car0Bought ? 1 : 0);
    pref("Car1", c.car1Bought ? 1 : 0);
    build();
    openShop();
    // Drops the lines of the opening, so the last line checked below comes from the steps.
    rt.log().clear();
    run(c.steps);
    EXPECT_EQ(shownCar(), c.car);
    EXPECT_EQ(shop_->_current, c.car);
    EXPECT_EQ(arrows(), c.arrows);
    EXPECT_EQ(state(), c.state);
    ASSERT_FALSE(rt.log().lines().empty());
    EXPECT_EQ(rt.log().lines().back(), c.log) << "logged even when the car did not change";
  }
}

TEST_F(CarSelectionTest, ArrowsClickAndRaiseEachCarTheyLeave) {
  build();
  openShop();
  rt.audio().clearPlayed();
  // The cars are left in the order 0, 1, 2, 1, and each leaving adds 1 to the height. Car 1
  // therefore ends at 2 and the others at 1.
  run("rrll");
  EXPECT_FLOAT_EQ(height(0), 1.0f);
  EXPECT_FLOAT_EQ(height(1), 2.0f) << "left twice, raised twice, never lowered";
  EXPECT_FLOAT_EQ(height(2), 1.0f);
  run("l");
  EXPECT_FLOAT_EQ(height(0), 1.0f) << "left at car 0 moves nothing";
  // Four clicks from "rrll" and one from the left press that moved nothing.
  EXPECT_EQ(clicks(), 5);
  run("n");
  EXPECT_FLOAT_EQ(height(0), 1.0f) << "nextCar moves no car and plays no click";
  EXPECT_EQ(clicks(), 5);
}

// 1250 coins against a price of 1250: an equal balance is enough, and 0 remains.
TEST_F(CarSelectionTest, BuyingWithAnEqualBalanceEmptiesItAndMarksTheCarBought) {
  pref("Coins", 1250);
  build();
  openShop();
  run("r");
  shop_->buy();
  EXPECT_EQ(pref("Coins"), 0);
  EXPECT_EQ(pref("Car1"), 1);
  EXPECT_EQ(label("_coins"), "0") << "no leading space after a purchase";
  EXPECT_EQ(state(), "select");
  EXPECT_TRUE(rt.log().contains("The Car Index: 1 Price: 1250IsPurchased"));
  EXPECT_TRUE(rt.log().contains("TotalCash: 0"));
  EXPECT_EQ(pref("SelectedCar"), 0) << "buying does not select";
  EXPECT_FALSE(active("_notEnoughPanel"));
}

// One coin short of the price. The purchase must leave coins, key, offer and balance text alike
// untouched.
TEST_F(CarSelectionTest, NotEnoughCoinsOpensTheNoticeAndChangesNothing) {
  pref("Coins", 1249);
  build();
  openShop();
  run("r");
  const int playedBefore = clicks();
  shop_->buy();
  EXPECT_TRUE(active("_notEnoughPanel"));
  EXPECT_EQ(pref("Coins"), 1249);
  EXPECT_EQ(pref("Car1"), 0);
  EXPECT_EQ(state(), "buy:1250");
  EXPECT_EQ(label("_coins"), " 1249");
  EXPECT_EQ(clicks(), playedBefore) << "buy plays no click";
  shop_->exitNotEnough();
  EXPECT_FALSE(active("_notEnoughPanel"));
}

// The price is 0, so an empty balance is enough and the purchase only sets the key.
TEST_F(CarSelectionTest, CarZeroReachedByLeftIsBoughtForNothing) {
  build();
  openShop();
  run("rl");
  ASSERT_EQ(state(), "buy:0");
  shop_->buy();
  EXPECT_EQ(pref("Car0"), 1);
  EXPECT_EQ(pref("Coins"), 0);
}

// With two cars the first step right already reaches the last one and hides the right arrow. The
// step back hides the left arrow without showing the right one again; only opening the shop resets
// both.
TEST_F(CarSelectionTest, WithTwoCarsRightThenLeftHidesBothArrowsUntilTheNextOpening) {
  build(2);
  openShop();
  run("r");
  EXPECT_EQ(arrows(), "L-");
  run("l");
  EXPECT_EQ(arrows(), "--");
  shop_->back();
  openShop();
  EXPECT_EQ(arrows(), "-R");
}

// Selecting closes the shop as well as storing the car, so it can be opened a second time here.
// That opening shows car 0 but leaves the stored choice at 1, and so does going back.
TEST_F(CarSelectionTest, SelectStoresTheCarOnShowAndBackLeavesWithNothingStored) {
  build();
  openShop();
  run("r");
  shop_->select();
  EXPECT_EQ(pref("SelectedCar"), 1) << "stored whether or not it is owned";
  EXPECT_TRUE(rt.log().contains("Car 1 Selected "));
  EXPECT_TRUE(rt.log().contains("SelectedCar Player pref value: 1"));
  EXPECT_TRUE(active("_levelSelectionPanel"));
  EXPECT_FALSE(active("CarSelection"));

  openShop();
  EXPECT_EQ(shownCar(), 0) << "every opening starts afresh";
  shop_->back();
  EXPECT_TRUE(active("_mainMenuPanel"));
  EXPECT_TRUE(active("_liveMenu"));
  EXPECT_FALSE(active("_carSelection"));
  EXPECT_FALSE(active("CarSelection"));
  EXPECT_EQ(pref("SelectedCar"), 1);
}

}  // namespace
}  // namespace sky::test
