#include "engine/ui/StoredChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Button.h"

namespace sky {
namespace {

// Three tiles for the stored values 1, 2 and 3, and a caption between them that is no button.
TEST(StoredChoiceTest, TheTileOfTheStoredValueIsMarkedAndOnlyIt) {
  Runtime rt;
  auto& grid = rt.scene().createObject("Levels");
  std::vector<Button*> tiles;
  tiles.push_back(&grid.createChild("Level1").addComponent<Button>());
  tiles.push_back(&grid.createChild("Level2").addComponent<Button>());
  tiles.push_back(&grid.createChild("Level3").addComponent<Button>());
  auto& choice = grid.addComponent<StoredChoice>();
  choice.key = "Levels";
  choice.first = 1;

  struct Case {
    int stored;
    std::string marked;  // one letter a tile: x marked
  };
  for (const Case& c : {Case{0, "..."}, Case{1, "x.."}, Case{3, "..x"}, Case{4, "..."}, Case{-2147483647 - 1, "..."}}) {
    rt.store().setInt("Levels", c.stored);
    rt.frame();
    std::string got;
    for (const Button* b : tiles) got += b->chosen() ? 'x' : '.';
    EXPECT_EQ(got, c.marked) << "stored " << c.stored;
  }
}

}  // namespace
}  // namespace sky
