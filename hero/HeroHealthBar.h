#pragma once
// HeroHealthBar: the hero's health on the HUD, painted in its element's rectangle: the health
// left, and what a hit just took still shown lighter while it drains away, so a player sees
// health falling before "You are Dead!". Every hit taken (a new count on the hero's Health)
// flashes the screen's edges red, fading over flashSeconds of real time.
//
// Fields (scene files): flashSeconds; holdSeconds, how long what a hit took stays shown before
// it drains; drainSeconds, how long a whole bar of it takes to drain.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ScreenPainter.h"

namespace sky {

class Health;

class HeroHealthBar : public Component, public PaintsOnScreen {
  SKY_COMPONENT(HeroHealthBar)
 public:
  float flashSeconds = 0.5f;
  float holdSeconds = 0.4f;
  float drainSeconds = 0.8f;

  // The share of full health left, 0..1 (a health below 0 shows empty, above full shows full).
  static float fraction(const Health& health);

  // What the bar shows now: health left, the draining part's end, and the flash, 0..1.
  float shown() const { return shown_; }
  float trail() const { return trail_; }
  float flash() const { return flash_; }

  void update() override;
  void paint(ScreenPainter& painter) const override;

 private:
  Health* hero() const;

  Ref<Health> watched_;
  unsigned hitsSeen_ = 0;
  float shown_ = 0.0f;
  float trail_ = 0.0f;
  float flash_ = 0.0f;
  float hold_ = 0.0f;
};

}  // namespace sky
