#pragma once
// What the browser page tells a test about the game (window.skyguard.status()), as one JSON
// object:
//   {"scene": the active scene's name, "frame": frames run, "time": game time in seconds (a test
//    that holds a control for so long reads it: a slow frame counts at most 0.1 s of it),
//    "texts": [the text of every Text element on screen, in drawing order],
//    "buttons": [{"name": object name, "x", "y", "w", "h"}, ...]}
// The buttons are those a tap at their centre would press now (InputRouter::pressableButtons),
// with their rectangles in the page's CSS pixels from the canvas's top left, so a test can tap
// them where the player would.
#include <string>

#include <glm/vec2.hpp>

namespace sky {

class InputRouter;
class Runtime;

// pixelsPerCssPixel: the drawable size over the canvas's CSS size (the device-pixel ratio).
std::string pageStatus(Runtime& runtime, InputRouter& input, glm::vec2 pixelsPerCssPixel);

}  // namespace sky
