#pragma once
// Level9Ist: the first trigger of the dying-man rescue. When the hero arrives the man lying in
// the level is taken into the hero's arms and the drop point shows.
#include "engine/core/Component.h"

namespace sky {

class Level9Ist : public Component {
  SKY_COMPONENT(Level9Ist)
 public:
  ObjectRef DaiyingMan;
  ObjectRef DropPoint;
  ObjectRef PlayerPickMan;

  void onTriggerEnter(Collider& other) override;
};

}  // namespace sky
