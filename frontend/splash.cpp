#include "frontend/splash.h"

#include "engine/runtime/Runtime.h"

namespace sky {

SKY_DESCRIBE(splash, d) {
  SKY_FIELD(d, time);
  d.handler("splashhhh", &splash::splashhhh);
}

void splash::start() { invoke("splashhhh", time); }

// By index, not by name: the menu is whatever stands second in the build list.
void splash::splashhhh() { runtime().scenes().load(1); }

}  // namespace sky
