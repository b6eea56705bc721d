#pragma once
// Level_Complete9: the drop point of the dying-man rescue. When the hero arrives the level is
// recorded at once (without a log line); 2 s later the man is put down and the completion panel
// shows. It does not check that the man was picked up, and repeats on every arrival.
#include <cstdint>

#include "engine/core/Component.h"

namespace sky {

class Level_Complete9 : public Component {
  SKY_COMPONENT(Level_Complete9)
 public:
  ObjectRef PlayerDaiyingMan;  // carried by the hero
  ObjectRef DropDaiyingMan;    // put down at the drop point
  ObjectRef Complete_Penal;
  std::int32_t a = 0;

  void onTriggerEnter(Collider& other) override;
  TimedSequence wait();
};

}  // namespace sky
