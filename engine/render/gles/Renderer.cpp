/*
 * Turns a scene into one finished frame in two timed halves: first the scene and the UI are
 * gathered into CPU lists, then those lists are submitted as GL calls. The gathered list, view,
 * shadow box and UI batch stay in members, so the last frame can be handed out after drawing.
 * Between the halves a frame without a camera may be dropped when its UI vertices equal those kept
 * from the frame shown. Models inside the UI go through a callback to the same scene drawer, with
 * a list of their own.
 */
#include "engine/render/gles/Renderer.h"

#include <chrono>
#include <cstring>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stb_image_write.h>

#include "engine/core/Scene.h"
#include "engine/platform/DriverAllocations.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/ModelPreview.h"
#include "engine/render/ShadowBox.h"
#include "engine/render/gles/GlCalls.h"
#include "engine/render/gles/SceneDrawer.h"
#include "engine/render/gles/ShadowPass.h"
#include "engine/render/gles/UiDrawer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/ModelView.h"

namespace sky {

namespace {

double since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

Renderer::Renderer() : font_(std::make_unique<FontAtlas>(FontAtlas::defaultFont())) {
  // Compiling the shaders is where the driver's compiler keeps what it allocates.
  const DriverAllocations driver;
  scene_ = std::make_unique<SceneDrawer>();
  uiBatch_ = std::make_unique<UiBatch>(*font_);
  ui_ = std::make_unique<UiDrawer>(*font_);
}

Renderer::~Renderer() = default;

void Renderer::drawFrame(Scene& scene, double time, glm::ivec2 size, bool helpOverlay, const std::string& notice) {
  stats_ = {};
  const auto gatherStart = std::chrono::steady_clock::now();
  Camera* camera = Camera::drawn(scene);
  const glm::vec2 screen(size);
  size_ = size;
  view_ = camera ? std::optional<View>(View::through(*camera, screen)) : std::nullopt;
  // A box needs both a view to fit it to and a shadow pass that is ready; without one, no map is
  // drawn for this frame.
  shadow_ = view_ && scene_->castsShadows() ? std::optional<ShadowBox>(shadowBoxFor(*view_, ShadowPass::kMapSize))
                                            : std::nullopt;
  const std::optional<View>& view = view_;
  const std::optional<ShadowBox>& shadow = shadow_;
  if (camera) gatherScene(scene, time, list_, &*view, shadow ? &*shadow : nullptr);
  uiBatch_->build(scene, screen, helpOverlay, notice, view ? &*view : nullptr);
  stats_.gatherSeconds = since(gatherStart);
  stats_.instances = camera ? list_.instanceCount() : 0;
  if (skipsUnchanged_) {
    // Returning here leaves drawCalls and submitSeconds at 0 from the reset above, and shown_
    // still describes what is on screen.
    if (!camera && showsSame(size)) {
      stats_.unchanged = true;
      return;
    }
    // A frame with a camera moves on its own: only a still UI is kept to compare.
    if (camera || !uiBatch_->models().empty()) shown_.clear();
    else shown_ = uiBatch_->vertices();
    shownSize_ = size;
  }

  const auto submitStart = std::chrono::steady_clock::now();
  // The first draws of each kind make the driver compile shader variants it keeps.
  const DriverAllocations driver;
  // The map comes first: it leaves the opaque instances in their buffers for the scene draw below,
  // which then reads the finished map.
  if (shadow) stats_.drawCalls += scene_->drawShadowMap(list_, *shadow);
  glViewport(0, 0, size.x, size.y);
  // glClear leaves depth untouched while depth writes are off, so they are switched on first.
  glDepthMask(GL_TRUE);
  glClearColor(0.04f, 0.05f, 0.1f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera) stats_.drawCalls += scene_->draw(list_, *view, shadow ? &*shadow : nullptr);
  stats_.drawCalls += ui_->draw(*uiBatch_, screen, [&](const UiModelSlot& slot) { return drawModel(slot, time, size); });
  stats_.submitSeconds = since(submitStart);
}

void Renderer::setSkipsUnchangedFrames(bool skips) {
  skipsUnchanged_ = skips;
  shown_.clear();
}

bool Renderer::showsSame(glm::ivec2 size) const {
  const std::vector<UiVertex>& now = uiBatch_->vertices();
  // Exactly 14 floats means no padding, so the memcmp below compares nothing but vertex values.
  static_assert(sizeof(UiVertex) == 14 * sizeof(float), "UiVertex is compared as plain floats");
  return size == shownSize_ && !shown_.empty() && uiBatch_->models().empty() && now.size() == shown_.size() &&
         std::memcmp(now.data(), shown_.data(), now.size() * sizeof(UiVertex)) == 0;
}

int Renderer::drawModel(const UiModelSlot& slot, double time, glm::ivec2 size) {
  const glm::ivec2 at(glm::floor(slot.rect.min)), to(glm::ceil(slot.rect.max));
  // Only tests whether part of the slot is on screen: from x = -10 to 40 in a frame 800 wide, 40
  // pixels remain, yet the viewport keeps the full 50, so the model is cut and not squeezed.
  const glm::ivec2 extent = glm::min(to, size) - glm::max(at, glm::ivec2(0));
  if (extent.x <= 0 || extent.y <= 0) return 0;
  const ModelView& m = *slot.model;
  previewList_.clear();
  addPreviewModel(m.model, m.shownColour(), static_cast<float>(time) * m.turnSpeed, time, previewList_, m.carCopy(),
                  m.suit);
  glViewport(at.x, at.y, to.x - at.x, to.y - at.y);
  // glClear obeys the scissor and not the viewport, so this confines the depth clear to the slot.
  glEnable(GL_SCISSOR_TEST);
  glScissor(at.x, at.y, to.x - at.x, to.y - at.y);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  const int calls = scene_->draw(previewList_, previewView(m.model, glm::vec2(to - at)));
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, size.x, size.y);
  return calls;
}

std::vector<std::uint8_t> Renderer::readPixels(glm::ivec2 size) const {
  const auto w = static_cast<std::size_t>(size.x), h = static_cast<std::size_t>(size.y);
  std::vector<std::uint8_t> bottomUp(w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> out(bottomUp.size());
  // GL hands over the bottom row first: with h = 3, output row 0 is read row 2 and output row 2 is
  // read row 0.
  for (std::size_t y = 0; y < h; ++y)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w * 4), w * 4,
                out.begin() + static_cast<std::ptrdiff_t>(y * w * 4));
  // The frame is opaque, whatever blending left in the alpha channel.
  for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

void Renderer::finish() const { glFinish(); }

bool writePng(const std::string& file, const std::vector<std::uint8_t>& rgba, glm::ivec2 size) {
  return stbi_write_png(file.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4) != 0;
}

}  // namespace sky
