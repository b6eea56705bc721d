/*
 * Paints a floating bar for each enemy that barShown accepts. paint() walks the enabled Health
 * components, projects a point above each enemy through the painter's view, and draws a dark back
 * with a red fill whose length follows the health fraction. No state is kept between frames.
 */
#include "hero/EnemyHealthBars.h"

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "hero/HeroHealthBar.h"
#include "packages/character/EnemyAI.h"
#include "packages/character/Health.h"

namespace sky {

SKY_DESCRIBE(EnemyHealthBars, d) { SKY_FIELD(d, height); }

// Being hurt is enough by itself; an enemy at full health needs an enabled EnemyAI that holds a
// target.
bool EnemyHealthBars::barShown(const Health& enemy) {
  if (!enemy.isActiveAndEnabled() || enemy.depleted() || !enemy.object().compareTag("Enemy")) return false;
  if (enemy.currentHealth < enemy.maxHealth) return true;
  const auto* ai = enemy.object().getComponent<EnemyAI>();
  return ai != nullptr && ai->isActiveAndEnabled() && ai->target() != nullptr;
}

void EnemyHealthBars::paint(ScreenPainter& painter) const {
  const View* view = painter.view();
  if (view == nullptr) return;
  const float s = painter.scale();
  for (const Health* health : Health::allEnabled()) {
    // The enabled list may span scenes, so healths from another scene are passed over.
    if (&health->scene() != &scene() || !barShown(*health)) continue;
    const glm::vec3 top = health->transform().position() + glm::vec3(0.0f, height, 0.0f);
    const auto at = view->onScreen(top);
    if (!at) continue;
    // Smaller farther off, within limits, so a crowd stays readable.
    const float far = glm::distance(view->eye, top);
    // At distance 10 the width is 140, at 5 the 280 is cut to 160, at 40 the 35 is raised to 70;
    // the screen scale applies after the limits.
    const float w = glm::clamp(1400.0f / far, 70.0f, 160.0f) * s, h = w * 0.13f;
    const UiRect back{*at - glm::vec2(w * 0.5f, h * 0.5f), *at + glm::vec2(w * 0.5f, h * 0.5f)};
    painter.rect(back, {0.03f, 0.04f, 0.08f, 0.8f}, h * 0.5f);
    const float f = HeroHealthBar::fraction(*health);
    const glm::vec2 pad(h * 0.18f);
    const UiRect inner{back.min + pad, back.max - pad};
    // The left edge stays fixed, so the fill shrinks from the right: at f 0.5 it ends halfway
    // along the inner box.
    painter.rect({inner.min, {inner.min.x + inner.size().x * f, inner.max.y}}, {0.95f, 0.2f, 0.15f, 1}, h * 0.4f);
  }
}

}  // namespace sky
