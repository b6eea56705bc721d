#pragma once
// A whole frame with GLES 3 in the current context: the scene through the drawn camera
// (Camera::drawn), then every canvas, then the key-help overlay when it is on. With no camera
// the frame behind the UI is a plain dark colour (the splash). Frame figures
// (draw calls, instances, the CPU time of gathering and of submitting) are kept for the bench.
// Where the screen keeps showing the last frame until another is drawn (the page's canvas), a
// frame with no camera and the same UI as the one shown is not drawn again: a still screen (the
// splash) then costs the GPU nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/ShadowBox.h"
#include "engine/render/UiBatch.h"
#include "engine/render/View.h"

namespace sky {

class FontAtlas;
class Scene;
class SceneDrawer;
class UiDrawer;

// What the last frame drew, as gathered, for replaying it outside the renderer (the bench's bare
// draw of the same instances): valid until the next drawFrame.
struct DrawnFrame {
  const DrawList& scene;            // drawn only with a view
  std::optional<View> view;         // the camera's; none: no scene was drawn
  std::optional<ShadowBox> shadow;  // the sun's map's box; none: no shadow map
  const UiBatch& ui;
  glm::ivec2 size;
};

struct FrameStats {
  int drawCalls = 0;
  std::size_t instances = 0;
  double gatherSeconds = 0.0;  // walking the scene into draw lists (CPU)
  double submitSeconds = 0.0;  // GL calls issued (CPU; the driver may work on after)
  bool unchanged = false;      // the frame shown already was this one; nothing was drawn
};

class Renderer {
 public:
  // Needs a current GLES 3 context; throws with the reason when a shader or the font fails.
  Renderer();
  ~Renderer();

  // notice: a short message for the player shown at the bottom (empty: none).
  void drawFrame(Scene& scene, double time, glm::ivec2 size, bool helpOverlay = false, const std::string& notice = {});
  // The frame just drawn, RGBA, top row first.
  std::vector<std::uint8_t> readPixels(glm::ivec2 size) const;
  const FrameStats& stats() const { return stats_; }
  DrawnFrame drawn() const { return {list_, view_, shadow_, *uiBatch_, size_}; }
  // Off unless the screen keeps its last frame while nothing is drawn (Window::keepsLastFrame).
  void setSkipsUnchangedFrames(bool skips);
  // Waits until the driver has carried out every call issued (the bench's "driver" share).
  void finish() const;

 private:
  std::unique_ptr<FontAtlas> font_;
  std::unique_ptr<SceneDrawer> scene_;
  std::unique_ptr<UiBatch> uiBatch_;
  std::unique_ptr<UiDrawer> ui_;
  int drawModel(const UiModelSlot& slot, double time, glm::ivec2 size);

  bool showsSame(glm::ivec2 size) const;

  DrawList list_;
  DrawList previewList_;
  FrameStats stats_;
  std::optional<View> view_;
  std::optional<ShadowBox> shadow_;
  glm::ivec2 size_{0};
  bool skipsUnchanged_ = false;
  std::vector<UiVertex> shown_;  // the UI of the frame shown, when it had no camera
  glm::ivec2 shownSize_{0};
};

// Writes RGBA pixels (top row first) as a PNG; false when the file cannot be written.
bool writePng(const std::string& file, const std::vector<std::uint8_t>& rgba, glm::ivec2 size);

}  // namespace sky
