#pragma once
// MapOrientationChoice: the settings button that chooses how the HUD's map turns. Each click
// flips the stored "MapNorthUp" between 0 (the map turns with the camera) and 1 (north stays
// up), and its label says the choice now in force.
//
// Fields (scene files): label, the Text that names the choice.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {

class Text;

class MapOrientationChoice : public Component {
  SKY_COMPONENT(MapOrientationChoice)
 public:
  Ref<Text> label;

  static constexpr const char* kTurning = "Map: turns with camera";
  static constexpr const char* kNorthUp = "Map: north up";

  void onEnable() override;
  void toggle();

 private:
  void show();
};

}  // namespace sky
