/*
 * Turns the laid out UI into one list of screen triangles. build() empties the last frame's lists,
 * has the elements placed, then lets element() append each one's vertices in turn, with the key
 * help and the notice last. Nothing is sorted afterwards, so the order of appending decides what
 * covers what. Shapes, glyphs and free triangles share one vertex format and differ by its shape
 * code, while a ModelView only records how many vertices came before it.
 */
#include "engine/render/UiBatch.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/KeyBinding.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/ScreenPainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClearOfControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TurnPad.h"
#include "engine/ui/Text.h"

namespace sky {

namespace {

glm::vec4 darker(glm::vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

UiRect shrink(const UiRect& r, float fraction) {
  const glm::vec2 d = r.size() * (fraction * 0.5f);
  return {r.min + d, r.max - d};
}

UiRect grow(const UiRect& r, float by) { return {r.min - glm::vec2(by), r.max + glm::vec2(by)}; }

UiRect square(glm::vec2 centre, float half) { return {centre - glm::vec2(half), centre + glm::vec2(half)}; }

// Any other word, an empty one included, means centred. text() casts these numbers to TextAlign
// and TextVertical, so they must keep to the values of those enums.
int alignCode(const std::string& a) { return a == "left" ? 0 : a == "right" ? 2 : 1; }
int verticalCode(const std::string& v) { return v == "top" ? 0 : v == "bottom" ? 2 : 1; }

}  // namespace

// Two triangles, a-b-d and a-d-e. Each corner carries its offset from the centre, which is
// interpolated across the shape, so the outline can be worked out for each pixel from that, the
// half size and the radius.
void UiBatch::shape(const UiRect& r, const glm::vec4& colour, float radius, UiShape s) {
  if (colour.a <= 0.0f) return;
  const glm::vec2 half = r.size() * 0.5f;
  const glm::vec2 c = r.centre();
  const float code = static_cast<float>(s);
  auto v = [&](glm::vec2 p) { vertices_.push_back({p, {0, 0}, colour, p - c, half, radius, code}); };
  const glm::vec2 a = r.min, b{r.max.x, r.min.y}, d = r.max, e{r.min.x, r.max.y};
  v(a), v(b), v(d), v(a), v(d), v(e);
}

void UiBatch::text(std::string_view s, float pixels, const UiRect& box, int align, int vertical,
                   const glm::vec4& colour) {
  // Cleared rather than made anew, so its storage serves one text after another.
  quads_.clear();
  font_.layout(s, pixels, box.min, box.max, static_cast<TextAlign>(align), static_cast<TextVertical>(vertical), quads_);
  const float code = static_cast<float>(UiShape::Glyph);
  for (const GlyphQuad& q : quads_) {
    auto v = [&](glm::vec2 p, glm::vec2 uv) { vertices_.push_back({p, uv, colour, {0, 0}, {0, 0}, 0.0f, code}); };
    v(q.min, q.uvMin), v({q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}), v(q.max, q.uvMax);
    v(q.min, q.uvMin), v(q.max, q.uvMax), v({q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y});
  }
}

void UiBatch::frame(const UiRect& r, float width, const glm::vec4& colour) {
  // The top and bottom bars take the corners and the side bars stop short of them. No pixel is
  // covered twice, which would show as denser corners in a see-through colour.
  shape({r.min, {r.max.x, r.min.y + width}}, colour, 0.0f, UiShape::Rect);
  shape({{r.min.x, r.max.y - width}, r.max}, colour, 0.0f, UiShape::Rect);
  shape({{r.min.x, r.min.y + width}, {r.min.x + width, r.max.y - width}}, colour, 0.0f, UiShape::Rect);
  shape({{r.max.x - width, r.min.y + width}, {r.max.x, r.max.y - width}}, colour, 0.0f, UiShape::Rect);
}

void UiBatch::fill(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& colour) {
  if (colour.a <= 0.0f) return;
  // A rectangle far larger than the triangle: the shader's edge test never cuts into it.
  const float code = static_cast<float>(UiShape::Rect);
  for (glm::vec2 p : {a, b, c}) vertices_.push_back({p, {0, 0}, colour, {0, 0}, {1e6f, 1e6f}, 0.0f, code});
}

void UiBatch::element(const UiElement& e, glm::vec2 screen, const View* view) {
  SceneObject& o = *e.object;
  const auto* button = o.getComponent<Button>();
  const bool pressed = button && button->held() && button->isActiveAndEnabled();
  const auto* slider = o.getComponent<Slider>();
  const auto* joystick = o.getComponent<Joystick>();

  // A slider's image is not drawn here: its colour becomes the fill of the bar further down.
  if (const auto* image = o.getComponent<Image>(); image && image->isActiveAndEnabled() && !slider) {
    glm::vec4 colour = image->colour;
    UiRect r = e.rect;
    // Pressed: darker and a little smaller, as if pushed into the screen.
    if (pressed) colour = darker(colour, 0.68f), r = shrink(r, 0.06f);
    if (button && !button->interactable) colour.a *= 0.5f;
    // Taken after the shrinking, so the limit fits the size really drawn. A corner radius of 12 at
    // scale 2 is 24 pixels, cut to 20 on an element 40 high.
    const float radius = std::min(image->cornerRadius * e.scale, std::min(r.size().x, r.size().y) * 0.5f);
    const std::string& pic = image->picture;
    if (pic == "circle") {
      // A square on the shorter side keeps it round: in an element of 80 by 40 the circle is 40
      // across.
      shape(square(r.centre(), std::min(r.size().x, r.size().y) * 0.5f), colour, 0.0f, UiShape::Circle);
    } else if (pic == "ring") {
      shape(square(r.centre(), std::min(r.size().x, r.size().y) * 0.5f), colour, 0.0f, UiShape::Ring);
    } else if (pic == "play" || pic == "arrow") {
      shape(r, colour, 0.0f, UiShape::Triangle);
    } else if (pic == "pause") {
      const glm::vec2 s = r.size();
      // The bars span 20 to 42 and 58 to 80 percent of the width, which leaves a gap of 16 percent
      // between them.
      shape({r.min + glm::vec2(s.x * 0.2f, s.y * 0.15f), r.min + glm::vec2(s.x * 0.42f, s.y * 0.85f)}, colour, 0, UiShape::Rect);
      shape({r.min + glm::vec2(s.x * 0.58f, s.y * 0.15f), r.min + glm::vec2(s.x * 0.8f, s.y * 0.85f)}, colour, 0, UiShape::Rect);
    } else {
      shape(r, colour, radius, UiShape::Rect);
    }
  }

  // A model in place of its image's flat colour; what follows is drawn over it.
  if (const auto* model = o.getComponent<ModelView>(); model && model->isActiveAndEnabled())
    models_.push_back({vertices_.size(), e.rect, model});

  // The frames: gold round the choice made, white round the keyboard's focus (outside it).
  if (button && button->isActiveAndEnabled() && (button->chosen() || button->focused())) {
    const float w = std::max(2.0f, 6.0f * e.scale);
    if (button->chosen()) frame(e.rect, w, {1.0f, 0.85f, 0.2f, 1.0f});
    // Grown by more than its own thickness, so it stays apart from the gold frame and both can
    // show at once. With w at 6 it starts 9 pixels out, is 4.8 thick and leaves a gap of 4.2.
    if (button->focused()) frame(grow(e.rect, w * 1.5f), w * 0.8f, {1.0f, 1.0f, 1.0f, 0.95f});
  }

  if (slider && slider->isActiveAndEnabled()) {
    const auto* image = o.getComponent<Image>();
    const glm::vec4 fill = image ? image->colour : glm::vec4(0.95f, 0.6f, 0.1f, 1.0f);
    const UiRect& r = e.rect;
    const float radius = r.size().y * 0.5f;
    shape(r, {0.08f, 0.1f, 0.16f, 0.75f}, radius, UiShape::Rect);
    const float f = slider->normalizedValue();
    if (f > 0.0f) shape({r.min, {r.min.x + r.size().x * f, r.max.y}}, fill, radius, UiShape::Rect);
  }

  if (joystick && joystick->isActiveAndEnabled()) {
    const glm::vec2 centre = e.rect.centre();
    // A radius of its own is in canvas units and needs the scale; without one the ring fills the
    // shorter side of the element.
    const float rim = joystick->radius > 0.0f ? joystick->radius * e.scale : std::min(e.rect.size().x, e.rect.size().y) * 0.5f;
    shape(square(centre, rim), {1, 1, 1, joystick->held() ? 0.55f : 0.35f}, 0.0f, UiShape::Ring);
    // The knob's offset is measured in rims, so a knob() of length 1 puts the handle's centre on
    // the ring.
    shape(square(centre + joystick->knob() * rim, rim * 0.42f), {1, 1, 1, joystick->held() ? 0.85f : 0.6f}, 0.0f,
          UiShape::Circle);
  }

  if (const auto* t = o.getComponent<Text>(); t && t->isActiveAndEnabled() && !t->text.empty()) {
    UiRect box = e.rect;
    // The same shrinking as the image's, so the label stays centred on the pressed button.
    if (pressed) box = shrink(box, 0.06f);
    text(t->text, t->fontSize * e.scale, box, alignCode(t->alignment), verticalCode(t->verticalAlignment), t->colour);
  }

  for (const auto& c : o.components()) {
    // Painters are found by interface, whatever their component type, and come last, over the
    // element's own image and text. The ScreenPainter lives for this one call and refers to the
    // batch and the element, so paint() must not keep it.
    const auto* painter = dynamic_cast<const PaintsOnScreen*>(c.get());
    if (painter == nullptr || !c->isActiveAndEnabled()) continue;
    ScreenPainter p(*this, e, screen, view);
    painter->paint(p);
  }
}

std::vector<std::string> UiBatch::helpLines(Scene& scene) {
  std::vector<std::string> lines{"Keys", "F1  this help", "F11  full screen"};
  // Every key of the scene, also those of buttons hidden for now (flying, landing), so a
  // player learns them before they are needed; a key bound twice is one line with both uses.
  std::vector<std::pair<std::string, std::vector<std::string>>> keys;  // in order, with what each does
  // A search through a list rather than a map keeps the keys in the order they are met. Two
  // buttons with the same key and the same label give that label once.
  auto add = [&](const std::string& key, const std::string& what) {
    auto it = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; });
    if (it == keys.end()) it = keys.insert(keys.end(), {key, {}});
    if (std::find(it->second.begin(), it->second.end(), what) == it->second.end()) it->second.push_back(what);
  };
  // A walk with its own stack, parents before children. Roots and children are pushed in reverse
  // so that the first is popped first and the help follows the order of the scene's tree.
  std::vector<SceneObject*> todo;
  for (auto it = scene.roots().rbegin(); it != scene.roots().rend(); ++it) todo.push_back(it->get());
  while (!todo.empty()) {
    SceneObject* o = todo.back();
    todo.pop_back();
    for (const auto& c : o->components()) {
      if (c->destroyed()) continue;
      if (auto* k = dynamic_cast<KeyBinding*>(c.get()); k && !k->key.empty()) add(k->key, k->shownLabel());
      if (auto* j = dynamic_cast<Joystick*>(c.get()); j && j->keys.size() >= 4) {
        std::string stick;
        for (const auto& k : j->keys) stick += (stick.empty() ? "" : " ") + k;
        add(stick, j->object().name());
      }
      if (auto* pad = dynamic_cast<TurnPad*>(c.get()); pad && pad->keys.size() >= 4) {
        add(pad->keys[0] + " " + pad->keys[1], "turn the camera (or drag, right mouse button)");
        add(pad->keys[2] + " " + pad->keys[3], "tilt the camera down, up");
      }
    }
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) todo.push_back(it->get());
  }
  for (const auto& [key, uses] : keys) {
    std::string line = key + " ";
    // The line is one longer than the key only before its first use is added, which gets a second
    // space; later ones get a slash. Key E with uses Enter and Open reads "E  Enter / Open".
    for (const auto& use : uses) line += (line.size() == key.size() + 1 ? " " : " / ") + use;
    lines.push_back(line);
  }
  lines.push_back("Tab and Enter  menu and panel buttons");
  return lines;
}

void UiBatch::help(Scene& scene, glm::vec2 screen) {
  const std::vector<std::string> lines = helpLines(scene);
  // As large as reads well, and small enough that every line fits on a short screen.
  const float rows = static_cast<float>(lines.size()) * 1.25f + 1.0f;
  // The panel is px * rows high, so the last term caps it at 94 percent of the screen and wins
  // even over the minimum of 14. On a screen 720 high, 20 lines get 24 pixels, but 30 lines get
  // about 17.6.
  const float px = std::min(std::max(14.0f, screen.y / 30.0f), screen.y * 0.94f / rows);
  const float lineHeight = px * 1.25f;
  const float h = lineHeight * static_cast<float>(lines.size()) + px;
  const float w = std::min(screen.x * 0.9f, px * 22.0f);
  const UiRect panel{{(screen.x - w) * 0.5f, (screen.y - h) * 0.5f}, {(screen.x + w) * 0.5f, (screen.y + h) * 0.5f}};
  shape(panel, {0.02f, 0.03f, 0.08f, 0.86f}, px * 0.6f, UiShape::Rect);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Screen y grows upwards, so the lines are counted down from the panel's upper edge.
    const float top = panel.max.y - px * 0.5f - lineHeight * static_cast<float>(i);
    text(lines[i], px, {{panel.min.x + px, top - lineHeight}, {panel.max.x - px, top}}, i == 0 ? 1 : 0, 1,
         i == 0 ? glm::vec4(1.0f, 0.8f, 0.3f, 1.0f) : glm::vec4(1.0f));
  }
}

void UiBatch::build(Scene& scene, glm::vec2 screen, bool helpOverlay, const std::string& notice, const View* view) {
  vertices_.clear();
  models_.clear();
  layoutUi(scene, screen, elements_);
  for (const UiElement& e : elements_) element(e, screen, view);
  if (helpOverlay) help(scene, screen);
  if (!notice.empty()) {
    const float px = std::max(14.0f, screen.y / 32.0f);
    controlRects(elements_, controls_);
    // The box is the measured line with px to spare on each side and 2 * px high; the corner
    // radius of px below is half that height, which rounds its ends fully.
    const UiRect r = noticeSpot(controls_, screen, {font_.lineWidth(notice, px) + px * 2.0f, px * 2.0f}, px * 1.5f);
    shape(r, {0.02f, 0.03f, 0.08f, 0.85f}, px, UiShape::Rect);
    text(notice, px, r, 1, 1, glm::vec4(1.0f));
  }
}

}  // namespace sky
