#pragma once
// NearFade: fades the Looks of its object and of everything under it as the drawn camera comes
// near, so a marker over the hero (the guidance arrow) does not fill the view of a camera
// pulled in close to him. Fully seen from `far` out, at `faintest` of its own opacity from
// `near` in, eased between.
//
// Fields (scene files): near, far (metres from the drawn camera), faintest (0..1).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {

class Look;

class NearFade : public Component {
  SKY_COMPONENT(NearFade)
 public:
  float near = 1.5f;
  float far = 3.5f;
  float faintest = 0.15f;

  void start() override;
  void lateUpdate() override;
  // How much of their own opacity the Looks keep at that distance from the camera.
  float keptAt(float distance) const;

 private:
  void collect(const SceneObject& o);

  std::vector<Ref<Look>> looks_;
  std::vector<float> alpha_;  // each Look's own opacity, as content gave it
};

}  // namespace sky
