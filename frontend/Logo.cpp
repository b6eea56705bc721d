#include "frontend/Logo.h"

#include <algorithm>

namespace sky {

SKY_DESCRIBE(Logo, d) {
  SKY_FIELD(d, title);
  SKY_FIELD(d, colour);
  SKY_FIELD(d, outline);
  SKY_FIELD(d, accent);
}

namespace {

// A shield in the box: straight shoulders, sides down to a little below half, then a point.
void shield(ScreenPainter& p, glm::vec2 centre, glm::vec2 size, const glm::vec4& colour) {
  const float l = centre.x - size.x * 0.5f, r = centre.x + size.x * 0.5f;
  const float top = centre.y + size.y * 0.5f, waist = centre.y - size.y * 0.05f, tip = centre.y - size.y * 0.5f;
  p.quad({l, top}, {r, top}, {r, waist}, {l, waist}, colour);
  p.triangle({l, waist}, {r, waist}, {centre.x, tip}, colour);
}

}  // namespace

void Logo::paint(ScreenPainter& p) const {
  const UiRect& box = p.rect();
  // Everything is sized from the height, made smaller when the name would not fit the width
  // (text width grows in step with the letters' size).
  const float tall = box.size().y;
  const float wide = tall * (0.7f + 0.18f + 0.06f) + p.textWidth(title, tall * 0.62f);
  const float h = tall * std::min(1.0f, box.size().x / std::max(wide, 1.0f));
  const float letters = h * 0.62f;
  const float textWidth = p.textWidth(title, letters);
  const glm::vec2 shieldSize(h * 0.7f, h * 0.9f);
  const float gap = h * 0.18f;
  const float left = box.centre().x - (shieldSize.x + gap + textWidth) * 0.5f;
  const float bottom = box.centre().y - h * 0.5f;

  // The shield: rim, field, bolt.
  const glm::vec2 sc(left + shieldSize.x * 0.5f, box.centre().y);
  shield(p, sc, shieldSize, accent);
  shield(p, sc + glm::vec2(0, shieldSize.y * 0.02f), shieldSize * 0.8f, outline);
  const glm::vec2 u = shieldSize * 0.3f;  // the bolt's unit, from the shield's middle
  auto at = [&](float x, float y) { return sc + glm::vec2(x * u.x, y * u.y); };
  p.quad(at(0.15f, 1.05f), at(0.75f, 1.05f), at(0.25f, 0.1f), at(-0.35f, 0.1f), accent);
  p.triangle(at(-0.45f, 0.15f), at(0.6f, 0.15f), at(-0.3f, -1.25f), accent);

  // The name: its outline drawn round it, then the letters.
  const glm::vec2 textMin(left + shieldSize.x + gap, bottom + h * 0.12f);
  const UiRect textBox{textMin, {textMin.x + textWidth + 2.0f, bottom + h}};
  const float o = std::max(1.0f, h * 0.025f);
  for (const glm::vec2 d : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(0, -1.4f),
                            glm::vec2(0, 1.4f), glm::vec2(-1.4f, 0), glm::vec2(1.4f, 0)})
    p.text(title, letters, {textBox.min + d * o, textBox.max + d * o}, TextAlign::Left, outline);
  p.text(title, letters, textBox, TextAlign::Left, colour);

  // The stroke under the name, thick at the shield and thinning away from it.
  const float y = bottom + h * 0.14f, x0 = textMin.x - gap * 0.5f, x1 = textMin.x + textWidth;
  p.quad({x0, y + h * 0.07f}, {x1, y + h * 0.015f}, {x1, y - h * 0.005f}, {x0, y - h * 0.03f}, accent);
}

}  // namespace sky
