#pragma once
// Virtual input: named axes in -1..1 and named buttons (held or not) that on-screen joysticks
// and buttons, keys, a gamepad and scenarios write and game logic reads, such as the flight
// joystick's "Vertical_1" and "Horizontal_1". An axis nobody has written reads 0, a button
// nobody has pressed reads up. The runtime owns one set; values stay until written again.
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

  void reset() {
    values_.clear();
    buttons_.clear();
  }

 private:
  std::map<std::string, float, std::less<>> values_;
  std::map<std::string, bool, std::less<>> buttons_;
};

}  // namespace sky
