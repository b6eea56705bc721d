#pragma once
// hitfx: an explosion where something hits this object; each explosion goes 5 s (game time)
// after it appeared. The object itself stays.
#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace sky {

class hitfx : public Component {
  SKY_COMPONENT(hitfx)
 public:
  TemplateRef explosion;

  void onCollisionEnter(Collider& other) override;
};

}  // namespace sky
