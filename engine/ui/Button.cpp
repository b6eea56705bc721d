/*
 * Runs a button's bindings, either at once or as an action posted to the runtime. Both ways end in
 * run, which resolves each binding's target and has the runtime call the named handler.
 */
#include "engine/ui/Button.h"

#include "engine/runtime/Runtime.h"

namespace sky {

SKY_DESCRIBE(Button, d) {
  SKY_FIELD(d, interactable);
  SKY_FIELD(d, onClick);
  SKY_FIELD(d, onPress);
  SKY_FIELD(d, onRelease);
}

void Button::postAction(void (Button::*action)()) {
  runtime().post(
      [ref = refAs<Button>(), action] {
        // Holds a ref, not `this`: the button may be destroyed before the action runs.
        if (Button* b = ref.get(); b && b->acceptsInput()) (b->*action)();
      },
      ref());
}

void Button::run(const std::vector<HandlerBinding>& bindings, const char* which) {
  // A handler may change this button's bindings (or destroy the button): walk a copy.
  const std::vector<HandlerBinding> calls = bindings;
  Runtime& rt = runtime();
  for (const auto& b : calls) {
    // Resolved inside the loop, since an earlier handler may have destroyed this target.
    Component* target = b.target.get();
    if (!target) {
      rt.log().note("error: " + describe() + ", " + which + ": " + b.component + " on " + b.path +
                    " is gone (" + b.handler + " not called)");
      continue;
    }
    rt.callHandler(*target, b.handler, b.arg);
  }
}

}  // namespace sky
