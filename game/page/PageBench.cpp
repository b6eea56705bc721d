// The page's bench mode (?bench=1, web/page/bench.js): one level at a time, so the browser gets
// a turn between levels. The game's own loop pauses while a level is timed; the level plays in a
// runtime of its own (game/LevelBench: stored settings in memory), drawn into the page's canvas
// by a renderer of its own on the page's WebGL2 context.
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/runtime/Runtime.h"
#include "engine/render/gles/GlCalls.h"
#include "engine/render/gles/Renderer.h"
#include "game/LevelBench.h"

// name=value lines for that level (game/LevelBench.h, and the renderer's CPU time of gathering
// the scene into draw lists and of submitting them, level<N>_gather_ms and level<N>_submit_ms,
// and the drawing surface's size); valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skyguard_bench_level(int level, int timedFrames) {
  static std::unique_ptr<sky::Renderer> renderer;
  static std::string lines;
  std::ostringstream out;
  emscripten_pause_main_loop();
  try {
    if (!renderer) renderer = std::make_unique<sky::Renderer>();
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    double gather = 0.0;
    double submit = 0.0;
    sky::LevelBenchSettings settings;
    settings.game.contentDir = sky::defaultContentDir();
    settings.firstLevel = settings.lastLevel = level;
    settings.timedFrames = timedFrames;
    settings.screenWidth = width;
    settings.screenHeight = height;
    settings.draw = [&](sky::Runtime& rt) {
      // Every call of the frame is made, but the GPU fills only a corner of it: what is timed
      // is the CPU's share, and the software-drawn GPU here would take minutes a level on the
      // whole surface and the shadow map.
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, 0, std::max(width / 4, 1), std::max(height / 4, 1));
      renderer->drawFrame(rt.scene(), rt.time().time(), {width, height});
      glDisable(GL_SCISSOR_TEST);
      gather += renderer->stats().gatherSeconds;
      submit += renderer->stats().submitSeconds;
    };
    settings.timingStarts = [&] { gather = submit = 0.0; };
    settings.frameDrawn = [&] { renderer->finish(); };
    sky::printLevelBench(sky::benchLevels(settings), out);
    const double frames = timedFrames > 0 ? timedFrames : 1;
    out << "level" << level << "_gather_ms=" << gather * 1000.0 / frames << '\n'
        << "level" << level << "_submit_ms=" << submit * 1000.0 / frames << '\n'
        << "level" << level << "_surface=" << width << 'x' << height << '\n';
  } catch (const std::exception& e) {
    out << "level" << level << "_error=" << e.what() << '\n';
  }
  emscripten_resume_main_loop();
  lines = out.str();
  return lines.c_str();
}
