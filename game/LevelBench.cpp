/*
 * Measures what each level's frames cost, one level at a time, in a runtime made for that level.
 * benchLevels walks the level range; benchLevel sets the game up, gets the level past its
 * cut-scene and briefing, warms it up and times a run of frames, while a drawer callback adds up
 * the share spent drawing. Class-wide state is reset before each level and once after the last, so
 * a level starts clean of the one before it and the caller gets clean state back.
 */
#include "game/LevelBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/ClassWide.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Button.h"

namespace sky {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A tap on the button at that path, handled in the next frame as a touch is; false when there
// is no such button taking input.
bool tap(Runtime& rt, const std::string& path) {
  SceneObject* object = rt.scene().findPath(path);
  Button* button = object ? object->getComponent<Button>() : nullptr;
  if (button == nullptr || !button->acceptsInput()) return false;
  button->postAction();
  rt.frame();
  return true;
}

bool activeAt(Runtime& rt, const std::string& path) {
  SceneObject* object = rt.scene().findPath(path);
  return object != nullptr && object->activeInHierarchy();
}

LevelBenchResult benchLevel(const LevelBenchSettings& settings, int level) {
  LevelBenchResult result;
  result.level = level;
  resetClassWideState();
  Runtime rt;
  setUpBenchGame(rt, settings.game);
  if (settings.screenWidth > 0 && settings.screenHeight > 0) {
    rt.screen().width = settings.screenWidth;
    rt.screen().height = settings.screenHeight;
  }
  // A failed load hands back the defaults: the level number, live false and every time zero.
  if (!startLevelAsPlayer(rt, level)) return result;
  // The level in play, warmed up (drawn at its end), then timed.
  const int drawnWarmUp = std::clamp(settings.drawnWarmUpFrames, 0, std::max(settings.warmUpFrames, 0));
  rt.runFrames(std::max(settings.warmUpFrames, 0) - drawnWarmUp);
  double drawn = 0.0;
  if (settings.draw) {
    // The drawer runs inside rt.frame(), so its time is part of the frame's too. It captures
    // locals by reference and is therefore removed before returning.
    rt.setDrawer([&](Runtime& r) {
      const Clock::time_point start = Clock::now();
      settings.draw(r);
      drawn += msSince(start);
    });
  }
  const auto frameDrawn = [&] {
    if (settings.draw && settings.frameDrawn) settings.frameDrawn();
  };
  for (int i = 0; i < drawnWarmUp; ++i) {
    rt.frame();
    frameDrawn();
  }
  result.live = levelInPlay(rt);

  // Drops the drawing time of the warm-up, so that both totals cover the same timed frames.
  drawn = 0.0;
  if (settings.timingStarts) settings.timingStarts();
  double total = 0.0;
  for (int i = 0; i < settings.timedFrames; ++i) {
    const Clock::time_point start = Clock::now();
    rt.frame();
    const double ms = msSince(start);
    frameDrawn();
    total += ms;
    result.slowestFrameMs = std::max(result.slowestFrameMs, ms);
  }
  // At least 1, so that timing no frames gives zeros and not a division by zero.
  const double frames = std::max(settings.timedFrames, 1);
  result.frameMs = total / frames;
  result.drawMs = drawn / frames;
  rt.setDrawer(nullptr);
  return result;
}

}  // namespace

void setUpBenchGame(Runtime& rt, GameOptions options) {
  if (options.contentDir.empty()) options.contentDir = defaultContentDir();
  options.dataDir.reset();
  options.echoLog = false;
  setUpGame(rt, options);
}

bool startLevelAsPlayer(Runtime& rt, int level) {
  rt.store().setInt("Levels", level);
  if (!rt.loadNow("Gameplay").loaded()) return false;
  rt.runFrames(2);
  // The result is ignored: with no skip button to tap, play goes straight on to the briefing.
  tap(rt, "/LevelManager/CutScene" + std::to_string(level) + "/SkipCanvas/Skip");
  // The briefing types itself out, then offers OK.
  for (int i = 0; i < 600 && !tap(rt, "/InstructionCanvas/isntruction_penal/OK"); ++i) rt.frame();
  return true;
}

bool levelInPlay(Runtime& rt) {
  return activeAt(rt, "/Hero") && activeAt(rt, "/HUD") && !activeAt(rt, "/HUD/failPenal") &&
         !activeAt(rt, "/HUD/Complete_Penal");
}

std::vector<LevelBenchResult> benchLevels(const LevelBenchSettings& settings) {
  std::vector<LevelBenchResult> results;
  for (int level = settings.firstLevel; level <= settings.lastLevel; ++level) results.push_back(benchLevel(settings, level));
  resetClassWideState();
  return results;
}

void printLevelBench(const std::vector<LevelBenchResult>& results, std::ostream& out) {
  char line[160];
  for (const LevelBenchResult& r : results) {
    const std::string n = "level" + std::to_string(r.level);
    std::snprintf(line, sizeof line, "%s_frame_ms=%.4f\n%s_logic_ms=%.4f\n%s_draw_ms=%.4f\n%s_slowest_frame_ms=%.4f\n",
                  n.c_str(), r.frameMs, n.c_str(), r.frameMs - r.drawMs, n.c_str(), r.drawMs, n.c_str(),
                  r.slowestFrameMs);
    out << line << n << "_live=" << (r.live ? 1 : 0) << '\n';
  }
}

}  // namespace sky
