/*
 * Runs a timed opening: start launches a sequence that swaps two cameras, hides the cut-scene and
 * hands over to Instruction.
 */
#include "mission/CutScene2.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/Camera.h"
#include "mission/Instruction.h"

namespace sky {

SKY_DESCRIBE(CutScene2, d) {
  SKY_FIELD(d, FirstCam);
  SKY_FIELD(d, ScendCam);
  SKY_FIELD(d, CutScence);
}

void CutScene2::start() { wait(); }

// Game time throughout.
TimedSequence CutScene2::wait() {
  // Qualified with sky:: because a plain wait would name this class's own member.
  co_await sky::wait(15);
  FirstCam->setEnabled(false);
  ScendCam->setEnabled(true);
  co_await sky::wait(3);
  CutScence->setActive(false);
  Instruction::instance->Instruction_Conform();
}

}  // namespace sky
