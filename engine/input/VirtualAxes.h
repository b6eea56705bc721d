#pragma once
// Virtual input: named axes in -1..1 and named buttons (held or not) that on-screen joysticks
// and buttons, keys, a gamepad and scenarios write and game logic reads, such as the flight
// joystick's "Vertical_1" and "Horizontal_1". An axis nobody has written reads 0, a button
// nobody has pressed reads up. The runtime owns one set; values stay until written again.
// Drags are different: how far a finger or the mouse moved over a named pad during this frame
// (in screen heights), added up as the moves come and cleared by the runtime when the frame's
// late calls are done, so a camera turns by exactly the way the finger went.
#include <map>
#include <string>
#include <string_view>

namespace sky {

class VirtualAxes {
 public:
  // Clamped to -1..1: a joystick cannot push further than its rim.
  void set(std::string_view name, float value);
  float get(std::string_view name) const;

  void setButton(std::string_view name, bool held);
  bool button(std::string_view name) const;

  void addDrag(std::string_view name, float amount);
  float drag(std::string_view name) const;
  // Back to 0, keeping the names' entries so a drag every frame allocates nothing.
  void clearDrags() {
    for (auto& entry : drags_) entry.second = 0.0f;
  }

  void reset() {
    values_.clear();
    buttons_.clear();
    drags_.clear();
  }

 private:
  std::map<std::string, float, std::less<>> values_;
  std::map<std::string, bool, std::less<>> buttons_;
  std::map<std::string, float, std::less<>> drags_;
};

}  // namespace sky
