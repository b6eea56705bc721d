/*
 * Loads a scene from JSON text and draws it into an offscreen frame whose pixels tests can read.
 * The constructor opens the window, creates the renderer and loads the scene; draw() then copies
 * the picture into the frame that pixel() and brightPixels() read, so changes to the scene show
 * only after another draw().
 */
#include "tests/support/DrawnScene.h"

#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/gles/Renderer.h"
#include "engine/scene/SceneLoader.h"

namespace sky::test {

DrawnScene::DrawnScene(const std::string& sceneJson, const std::vector<std::pair<std::string, std::string>>& files) {
  rt_.log().setEcho(false);
  WindowSettings settings;
  settings.width = kWidth;
  settings.height = kHeight;
  settings.offscreen = true;
  window_ = std::make_unique<SdlWindow>(settings);
  renderer_ = std::make_unique<Renderer>();
  rt_.screen().width = kWidth;
  rt_.screen().height = kHeight;
  files_.write("scenes/Test.json", sceneJson);
  for (const auto& [path, text] : files) files_.write(path, text);
  // The content files are written before this, so that the load below finds them.
  rt_.scenes().setSource(SceneLoader::create(files_.dir())->source());
  if (!rt_.loadNow("Test")) throw std::runtime_error(rt_.log().lines().back());
}

DrawnScene::~DrawnScene() {
  // The renderer goes first, while the window it was created after still exists.
  renderer_.reset();
  window_.reset();
}

SceneObject& DrawnScene::at(const std::string& path) {
  SceneObject* o = rt_.scene().findPath(path);
  if (!o) throw std::runtime_error("no object at " + path);
  return *o;
}

void DrawnScene::draw() {
  renderer_->drawFrame(rt_.scene(), rt_.time().time(), {kWidth, kHeight});
  frame_ = renderer_->readPixels({kWidth, kHeight});
}

glm::vec3 DrawnScene::pixel(int x, int y) const {
  // Four bytes a pixel, row by row: (80, 45) starts at (45 * 160 + 80) * 4 = 29120. Before the
  // first draw() the frame is empty and at() throws.
  const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
  return glm::vec3(frame_.at(i), frame_.at(i + 1), frame_.at(i + 2)) / 255.0f;
}

int DrawnScene::brightPixels(int x0, int y0, int x1, int y1, float threshold) const {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const glm::vec3 p = pixel(x, y);
      if ((p.r + p.g + p.b) / 3.0f > threshold) ++n;
    }
  return n;
}

char dominant(const glm::vec3& c) {
  // A near tie counts as no colour: 0.5 against 0.4 leads by only 0.1 and gives '-'.
  constexpr float kLead = 0.15f;
  if (c.r > c.g + kLead && c.r > c.b + kLead) return 'r';
  if (c.g > c.r + kLead && c.g > c.b + kLead) return 'g';
  if (c.b > c.r + kLead && c.b > c.g + kLead) return 'b';
  return '-';
}

}  // namespace sky::test
