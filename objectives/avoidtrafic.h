#pragma once
// avoidtrafic: a traffic car that halts and sounds the horn while the hero stands in its
// trigger volume, and drives on when the hero leaves. `walk` tells the wheels whether it drives.
#include "engine/core/ClassWide.h"
#include "engine/core/Component.h"

namespace sky {

class avoidtrafic : public Component {
  SKY_COMPONENT(avoidtrafic)
 public:
  ObjectRef horn;  // looked up by name ("horn") on every hero entry
  // The traffic car that started last.
  static ClassWide<Ref<avoidtrafic>> instance;
  ObjectRef car;  // carries a PathMover
  bool walk = false;

  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  void stop1();
  // Drives on; `walk` is the exit handler's business.
  void play1();
};

}  // namespace sky
