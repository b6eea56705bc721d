#pragma once
// One input event from the system, in the form every backend delivers: fingers (the mouse is
// one, kMouseFinger), keys by name, game-controller sticks and buttons, and what happens to
// the window.
// Positions are screen pixels from the top left, as windows and touch screens report them.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace sky {

struct InputEvent {
  // The mouse is one finger, with an id no touch screen gives; dragged with its right button
  // held it is another, which only ever turns the camera.
  static constexpr std::int64_t kMouseFinger = -1;
  static constexpr std::int64_t kMouseTurnFinger = -2;

  enum class Kind {
    FingerDown,
    FingerMove,
    FingerUp,
    KeyDown,
    KeyUp,
    PadAxis,        // a stick moved: axis 0 left X, 1 left Y, 2 right X, 3 right Y (-1..1, +Y down)
    PadButtonDown,  // buttons by name: "a", "b", "x", "y", "start", "back", "leftshoulder", ...
    PadButtonUp,
    FocusLost,      // the window lost focus or was minimised
    Resized,
    Quit,
  };

  Kind kind = Kind::Quit;
  std::int64_t finger = 0;
  glm::vec2 position{0.0f};
  std::string name;  // key or pad button name
  int axis = 0;
  float value = 0.0f;
};

}  // namespace sky
