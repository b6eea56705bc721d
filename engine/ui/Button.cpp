#include "engine/ui/Button.h"

#include "engine/core/Runtime.h"

namespace sky {

SKY_DESCRIBE(Button, d) {
  d.field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("onPress", &Button::onPress)
      .field("onRelease", &Button::onRelease);
}

void Button::run(const std::vector<HandlerBinding>& bindings, const char* which) {
  // A handler may change this button's bindings (or destroy the button): walk a copy.
  const std::vector<HandlerBinding> calls = bindings;
  Runtime& rt = runtime();
  for (const auto& b : calls) {
    Component* target = b.target.get();
    if (!target) {
      rt.log().line("error: " + describe() + ", " + which + ": " + b.component + " on " + b.path +
                    " is gone (" + b.handler + " not called)");
      continue;
    }
    rt.callHandler(*target, b.handler, b.arg);
  }
}

}  // namespace sky
