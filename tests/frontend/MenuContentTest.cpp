// The shipped menu scene against what the game needs of it: ten level buttons passing 1..10
// with their locks in level order, hero and car lists in step with their prices, and no menu
// choice that the gameplay scene cannot dress or seat.
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "frontend/CarSelection.h"
#include "frontend/CharecterSlection.h"
#include "frontend/unlock.h"
#include "game/GameSetup.h"
#include "mission/Level_Manager.h"

namespace sky {
namespace {

class MenuContentTest : public ::testing::Test {
 protected:
  MenuContentTest() { setUpGame(rt, GameOptions{defaultContentDir(), std::nullopt, false}); }

  // Loads the scene and returns its single T. A second T fails the test but the search goes on and
  // the last one found is returned; none at all throws, as there is no object to refer to. Loading
  // replaces the scene, so a reference from an earlier call must not be used after the next one.
  template <class T>
  T& only(const std::string& scene) {
    EXPECT_TRUE(rt.loadNow(scene));
    T* found = nullptr;
    for (Component* c : rt.scene().componentsInOrder())
      if (auto* t = dynamic_cast<T*>(c)) {
        EXPECT_EQ(found, nullptr) << "one " << T::staticType().name() << " in " << scene;
        found = t;
      }
    if (!found) throw std::runtime_error("no " + T::staticType().name() + " in " + scene);
    return *found;
  }

  Runtime rt;
};

TEST_F(MenuContentTest, TenLevelButtonsPassOneToTenAndEachHasItsOwnLockInLevelOrder) {
  const auto& locks = only<unlock>("Main_Menu").Locks;
  ASSERT_EQ(locks.size(), 10u);
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    // Level 1 is checked against Locks[0] and level 10 against Locks[9], so a swapped pair shows
    // up as a button with the wrong argument.
    const SceneObject& lock = *locks[static_cast<std::size_t>(level - 1)];
    const auto* button = lock.parent() ? lock.parent()->getComponent<Button>() : nullptr;
    ASSERT_NE(button, nullptr) << "a lock sits on its level's button";
    ASSERT_EQ(button->onClick.size(), 1u);
    EXPECT_EQ(button->onClick[0].handler, "SelelctLevel");
    // std::get throws if the argument holds another type than a 32-bit integer.
    EXPECT_EQ(std::get<std::int32_t>(button->onClick[0].arg), level);
  }
}

TEST_F(MenuContentTest, MenuChoicesFitTheGameplaySceneAndEveryChoiceHasAPrice) {
  // The counts are kept outside the block because loading Gameplay replaces the menu scene they
  // come from.
  std::size_t costumes = 0, cars = 0;
  {
    auto& heroes = only<CharecterSlection>("Main_Menu");
    costumes = heroes.Driveres.size();
    EXPECT_GE(costumes, 4u);
    EXPECT_EQ(heroes.stats.size(), costumes);
    EXPECT_EQ(heroes.prices.size(), costumes);
    EXPECT_EQ(heroes.prices.front(), 0) << "costume 0 is always owned";
    auto& shop = only<CarSelection>("Main_Menu");
    cars = shop._vehicles.size();
    EXPECT_EQ(cars, 3u);
    EXPECT_EQ(shop._prices, (std::vector<std::int32_t>{0, 1250, 1800}));
  }
  auto& manager = only<Level_Manager>("Gameplay");
  // The lists need not be equally long: 4 costumes store indexes 0 to 3, so at least 4 materials
  // are needed and extra ones do no harm.
  EXPECT_LE(costumes, manager.chacter_materials.size()) << "\"CurrentDriver\" indexes the costume materials";
  EXPECT_LE(cars, manager.SelectCharacter.size()) << "\"SelectedCar\" indexes the playable characters";
}

}  // namespace
}  // namespace sky
