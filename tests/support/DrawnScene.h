#pragma once
// A scene read from JSON text and drawn offscreen into a small frame, for pixel tests: what a
// player would see, checked with tolerances (drivers differ in their last bits, so colours
// are compared by which channel leads and by how bright they are, never to stored images).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/runtime/Runtime.h"
#include "tests/engine/scene/ContentFiles.h"

namespace sky {
class Renderer;
class SdlWindow;
class SceneObject;
}  // namespace sky

namespace sky::test {

class DrawnScene {
 public:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 90;

  // Throws when the scene does not load or no GL context can be had. `files` are more content
  // files beside it (path under content/, text): templates the scene names.
  explicit DrawnScene(const std::string& sceneJson,
                      const std::vector<std::pair<std::string, std::string>>& files = {});
  ~DrawnScene();

  Runtime& runtime() { return rt_; }
  Renderer& renderer() { return *renderer_; }
  // The last frame drawn, RGBA, top row first.
  const std::vector<std::uint8_t>& frame() const { return frame_; }
  SceneObject& at(const std::string& path);
  // Draws the scene as it is now.
  void draw();
  // 0..1 RGB of the pixel at (x, y) from the top left of the last frame.
  glm::vec3 pixel(int x, int y) const;
  glm::vec3 centre() const { return pixel(kWidth / 2, kHeight / 2); }
  // How many pixels of the rectangle (top left x0,y0 to x1,y1, exclusive) are brighter than
  // the threshold (0..1, the mean of the channels).
  int brightPixels(int x0, int y0, int x1, int y1, float threshold) const;

 private:
  ContentFiles files_;
  Runtime rt_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<std::uint8_t> frame_;
};

// Which colour leads: 'r', 'g' or 'b' when one channel is clearly above the other two, else '-'.
char dominant(const glm::vec3& c);

}  // namespace sky::test
