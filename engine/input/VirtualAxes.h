#pragma once
// Virtual input axes: named values in -1..1 that on-screen joysticks (and scenarios) write and
// game logic reads, such as the flight joystick's "Horizontal" and "Vertical". An axis nobody
// has written reads 0. The runtime owns one set; values stay until written again.
#include <map>
#include <string>
#include <string_view>

namespace sky {

class VirtualAxes {
 public:
  // Clamped to -1..1: a joystick cannot push further than its rim.
  void set(std::string_view name, float value);
  float get(std::string_view name) const;
  void reset() { values_.clear(); }

 private:
  std::map<std::string, float, std::less<>> values_;
};

}  // namespace sky
