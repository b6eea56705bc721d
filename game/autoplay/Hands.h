#pragma once
// Hands: a player's fingers and keys, for a program that plays the game. Everything goes as
// input events into the input router's queue, the one route of touches, keys and sticks, so
// what it does is what a player could do and what a recording of input hears: a tap lands on
// a button where it is seen on screen, a held finger keeps a button down, a finger dragged
// from a joystick's centre steers it. A button covered on screen is pressed by its key, as a
// player with a keyboard would.
//
// Controls are named by their paths in the scene ("/HUD/Pause").
#include <cstdint>
#include <map>
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/UiLayout.h"

namespace sky {

class Button;
class InputRouter;
class Runtime;

class Hands {
 public:
  Hands(Runtime& runtime, InputRouter& input) : runtime_(runtime), input_(input) {}

  // Whether a tap (or its key) would press the button now.
  bool canPress(const std::string& path);
  // Taps the button where it is on screen (or presses its key); false when it cannot be pressed.
  bool tap(const std::string& path);
  // Puts a finger (or the key) on the button and keeps it there, or lifts it.
  void hold(const std::string& path, bool down);
  bool holding(const std::string& path) const { return held_.count(path) != 0; }
  // Drags a finger from the joystick's centre by that fraction of its rim (x right, y up);
  // a zero knob lifts the finger. False when the joystick is not on screen.
  bool steer(const std::string& path, glm::vec2 knob);
  // Where the control is on screen now (pixels, origin bottom left); false when it is not.
  bool onScreen(const std::string& path, UiRect& rect);
  // Every finger and key lifted.
  void letGoAll();

 private:
  struct Place {
    UiRect rect;
    float scale = 1.0f;
  };
  struct Held {
    std::int64_t finger = 0;
    std::string key;  // held by its key instead of a finger
  };
  bool placeOf(const std::string& path, Place& place);
  // A point on screen (pixels from the top left) where a finger presses the button, if any.
  bool pointOn(const std::string& path, Button& button, glm::vec2& point);
  std::string keyOf(const std::string& path);
  void finger(int kind, std::int64_t id, glm::vec2 point);
  void key(bool down, const std::string& name);
  std::int64_t fingerFor(const std::string& path);

  Runtime& runtime_;
  InputRouter& input_;
  std::map<std::string, Held> held_;
  std::map<std::string, std::int64_t> fingers_;
  std::map<std::string, glm::vec2> steering_;  // joystick -> its finger's last point
  std::int64_t nextFinger_ = 10;
};

}  // namespace sky
