/*
 * Follows the tagged hero's health and paints it as a bar. Each update turns the hero's Health
 * into a few 0..1 values: the share left, a trail that lags behind it and the hit flash. Painting
 * only reads them, so all timing lives in update, and it goes back to the watched Health just for
 * the numbers in the text.
 */
#include "hero/HeroHealthBar.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "packages/character/Health.h"

namespace sky {

SKY_DESCRIBE(HeroHealthBar, d) {
  SKY_FIELD(d, flashSeconds);
  SKY_FIELD(d, holdSeconds);
  SKY_FIELD(d, drainSeconds);
}

float HeroHealthBar::fraction(const Health& health) {
  // A zero or negative maximum reads as empty, which also keeps the division below from running on
  // zero.
  if (health.maxHealth <= 0.0f) return 0.0f;
  return std::clamp(health.currentHealth / health.maxHealth, 0.0f, 1.0f);
}

Health* HeroHealthBar::hero() const {
  SceneObject* o = scene().findWithTag("Player");
  return o ? o->getComponent<Health>() : nullptr;
}

void HeroHealthBar::update() {
  // Real time: the flash and the drain finish while the game is frozen behind a panel too.
  const float dt = time().unscaledDeltaTime();
  Health* h = hero();
  if (h != watched_.get()) {  // a new hero (the level's start, a respawn): nothing to flash
    watched_ = h ? h->refAs<Health>() : Ref<Health>();
    hitsSeen_ = h ? h->hitsTaken : 0;
    shown_ = trail_ = h ? fraction(*h) : 0.0f;
    flash_ = hold_ = 0.0f;
    return;
  }
  if (h == nullptr) return;
  // Tested for a difference, not counted, so several hits within one frame give one full flash;
  // fading starts in the next frame without a hit.
  if (h->hitsTaken != hitsSeen_) {
    hitsSeen_ = h->hitsTaken;
    flash_ = 1.0f;
    hold_ = holdSeconds;
  } else if (flashSeconds > 0.0f) {
    flash_ = std::max(0.0f, flash_ - dt / flashSeconds);
  } else {
    flash_ = 0.0f;
  }
  shown_ = fraction(*h);
  if (trail_ < shown_ || drainSeconds <= 0.0f) {
    trail_ = shown_;  // healed: no trail
  } else if (hold_ > 0.0f) {
    hold_ -= dt;  // what a hit took stays a moment, then drains
  } else {
    // The rate is for a whole bar: with 0.8 s, a hit that took 0.25 of it drains in 0.2 s.
    trail_ = std::max(shown_, trail_ - dt / drainSeconds);
  }
}

void HeroHealthBar::paint(ScreenPainter& painter) const {
  if (!watched_.get()) return;
  const UiRect& r = painter.rect();
  const float radius = r.size().y * 0.5f;
  const glm::vec2 pad(r.size().y * 0.12f);
  painter.rect(r, {0.03f, 0.04f, 0.08f, 0.75f}, radius);
  const UiRect inner{r.min + pad, r.max - pad};
  const float w = inner.size().x;
  // Painted before the health, which covers it up to shown_, so only the lost part stays visible.
  if (trail_ > shown_)
    painter.rect({inner.min, {inner.min.x + w * trail_, inner.max.y}}, {1.0f, 0.85f, 0.8f, 0.9f}, radius);
  // Green when healthy, through amber to red when low.
  const glm::vec4 colour = shown_ > 0.5f ? glm::vec4(0.25f, 0.85f, 0.3f, 1) : shown_ > 0.25f ? glm::vec4(0.95f, 0.7f, 0.1f, 1)
                                                                                       : glm::vec4(0.95f, 0.2f, 0.15f, 1);
  if (shown_ > 0.0f) painter.rect({inner.min, {inner.min.x + w * shown_, inner.max.y}}, colour, radius);
  const Health& h = *watched_.get();
  const std::string words = std::to_string(static_cast<int>(std::max(0.0f, h.currentHealth) + 0.5f)) + " / " +
                            std::to_string(static_cast<int>(h.maxHealth + 0.5f));
  painter.text(words, inner.size().y * 0.8f, inner, TextAlign::Center, {1, 1, 1, 1});

  if (flash_ > 0.0f) {
    // The screen's edges in red, deepest at the border.
    const glm::vec2 s = painter.screen();
    const float band = std::min(s.x, s.y) * 0.05f;
    // Three nested frames, each one band deeper, overlap at the border and add up there: on a 1920
    // by 1080 screen they reach 54, 108 and 162 inwards.
    for (int i = 0; i < 3; ++i) {
      const float d = band * static_cast<float>(i + 1);
      const glm::vec4 red(0.9f, 0.05f, 0.05f, 0.22f * flash_);
      painter.rect({{0, 0}, {s.x, d}}, red);
      painter.rect({{0, s.y - d}, {s.x, s.y}}, red);
      painter.rect({{0, d}, {d, s.y - d}}, red);
      painter.rect({{s.x - d, d}, {s.x, s.y - d}}, red);
    }
  }
}

}  // namespace sky
