#pragma once
// CutScene2: a level's opening cut-scene. Holds the first camera for 15 s, cuts to the second
// for 3 s, hides the cut-scene and opens the briefing. The skip button reaches the briefing at
// once by deactivating the cut-scene, which also ends this sequence.
#include "engine/core/Component.h"

namespace sky {

class Camera;

class CutScene2 : public Component {
  SKY_COMPONENT(CutScene2)
 public:
  Ref<Camera> FirstCam;
  Ref<Camera> ScendCam;
  // The cut-scene content, hidden when the cut-scene ends.
  ObjectRef CutScence;

  void start() override;
  TimedSequence wait();
};

}  // namespace sky
