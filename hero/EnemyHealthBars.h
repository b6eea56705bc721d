#pragma once
// EnemyHealthBars: a bar over the head of each enemy (an active object tagged "Enemy" with a
// Health) while it is hurt or fighting (its EnemyAI has the hero as its target), until it is
// beaten. Painted on the HUD element it sits on (the whole screen), placed by the drawn camera.
//
// Fields (scene files): height, metres above the enemy's position where the bar floats.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ScreenPainter.h"

namespace sky {

class Health;

class EnemyHealthBars : public Component, public PaintsOnScreen {
  SKY_COMPONENT(EnemyHealthBars)
 public:
  float height = 2.2f;

  // Whether an enemy's bar is up.
  static bool barShown(const Health& enemy);

  void paint(ScreenPainter& painter) const override;
};

}  // namespace sky
