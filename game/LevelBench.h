#pragma once
// The frame cost of each level as a player meets it: for levels 1 to 10, a runtime of its own
// (stored settings in memory, so no one's progress changes) loads "Gameplay" with that level,
// skips the cut-scene, closes the briefing, plays on a while, then times a run of frames of a
// fixed 1/60 s: the whole frame (game logic and drawing submission) and the drawing alone.
// Of the warm-up only its last frames are drawn (the first draws build what the renderer keeps
// and make the driver compile what it needs), then every timed one.
// The page's bench mode (?bench=1) runs it with its drawing; the desktop can run it headless.
#include <functional>
#include <ostream>
#include <vector>

#include "game/GameSetup.h"

namespace sky {

class Runtime;

struct LevelBenchSettings {
  GameOptions game;                  // content and fixed step; the store is always in memory
  int firstLevel = 1;
  int lastLevel = 10;
  int warmUpFrames = 120;            // after the briefing, before timing
  int drawnWarmUpFrames = 10;        // the warm-up's last frames, drawn; the others play undrawn
  int timedFrames = 300;
  int screenWidth = 0;               // the screen the UI is laid out on; 0: the runtime's own
  int screenHeight = 0;
  std::function<void(Runtime&)> draw;  // what a frame draws; none: headless
  std::function<void()> timingStarts;  // told just before the timed frames
  // After each drawn frame, untimed: waiting for the GPU there keeps a slow (software) GPU's
  // backlog out of the next frame's CPU time.
  std::function<void()> frameDrawn;
};

struct LevelBenchResult {
  int level = 0;
  bool live = false;       // the level's hero and HUD were in play when timed
  double frameMs = 0.0;    // mean CPU time of a whole frame
  double drawMs = 0.0;     // of which drawing
  double slowestFrameMs = 0.0;
};

std::vector<LevelBenchResult> benchLevels(const LevelBenchSettings& settings);

// Sets the game up on rt as a bench plays it: the options' content (the shipped content when
// none is given) and fixed step, stored settings in memory, no log echo.
void setUpBenchGame(Runtime& rt, GameOptions options = {});

// Starts a level in rt (the game set up on it) as a player starts it: stores it as the level
// to play, loads "Gameplay", skips the cut-scene and closes the briefing once it offers OK.
// False if "Gameplay" does not load.
bool startLevelAsPlayer(Runtime& rt, int level);
// Whether the level is in play: its hero and HUD up, neither the failure nor the completion panel.
bool levelInPlay(Runtime& rt);

// name=value lines: level<N>_frame_ms, level<N>_logic_ms, level<N>_draw_ms,
// level<N>_slowest_frame_ms, level<N>_live (1 or 0).
void printLevelBench(const std::vector<LevelBenchResult>& results, std::ostream& out);

}  // namespace sky
