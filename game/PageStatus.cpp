#include "game/PageStatus.h"

#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/InputRouter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace sky {

namespace {

// A tenth of a CSS pixel is finer than any finger.
double tenths(float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; }

bool overlaps(const UiRect& a, const UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

std::string pageStatus(Runtime& runtime, InputRouter& input, glm::vec2 pixelsPerCssPixel) {
  const glm::vec2 screen(static_cast<float>(runtime.screen().width), static_cast<float>(runtime.screen().height));
  const UiRect whole{{0.0f, 0.0f}, screen};
  nlohmann::json status = {
      {"scene", runtime.scene().name()}, {"frame", runtime.frameCount()}, {"time", runtime.time().time()}};

  std::vector<UiElement> elements;
  layoutUi(runtime.scene(), screen, elements);
  auto& texts = status["texts"] = nlohmann::json::array();
  for (const UiElement& e : elements) {
    const auto* t = e.object->getComponent<Text>();
    if (t && t->isActiveAndEnabled() && !t->text.empty() && t->colour.a > 0.0f && overlaps(e.rect, whole))
      texts.push_back(t->text);
  }

  auto& buttons = status["buttons"] = nlohmann::json::array();
  const glm::vec2 scale = glm::max(pixelsPerCssPixel, glm::vec2(1e-6f));
  for (const UiElement& e : input.pressableButtons()) {
    // The UI's origin is the bottom left; the page's is the top left.
    const glm::vec2 topLeft = glm::vec2(e.rect.min.x, screen.y - e.rect.max.y) / scale;
    const glm::vec2 size = e.rect.size() / scale;
    buttons.push_back({{"name", e.object->name()},
                       {"x", tenths(topLeft.x)},
                       {"y", tenths(topLeft.y)},
                       {"w", tenths(size.x)},
                       {"h", tenths(size.y)}});
  }
  // Content text is the game's own, but a broken byte must not cost the test its status.
  return status.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace sky
