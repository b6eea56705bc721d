/*
 * Keeps axes, buttons and drags in three separate maps by name. Writing replaces an axis or button
 * but adds to a drag, and reading an unknown name creates no entry.
 */
#include "engine/input/VirtualAxes.h"

#include <algorithm>
#include <cmath>

namespace sky {

void VirtualAxes::set(std::string_view name, float value) {
  // clamp would let NaN through, so it becomes 0 first.
  if (std::isnan(value)) value = 0.0f;
  value = std::clamp(value, -1.0f, 1.0f);
  // The lookup needs no temporary string; one is built only for a new name.
  if (auto it = values_.find(name); it != values_.end())
    it->second = value;
  else
    values_.emplace(std::string(name), value);
}

float VirtualAxes::get(std::string_view name) const {
  auto it = values_.find(name);
  return it == values_.end() ? 0.0f : it->second;
}

void VirtualAxes::setButton(std::string_view name, bool held) {
  if (auto it = buttons_.find(name); it != buttons_.end())
    it->second = held;
  else
    buttons_.emplace(std::string(name), held);
}

bool VirtualAxes::button(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second;
}

void VirtualAxes::addDrag(std::string_view name, float amount) {
  // A single NaN or infinity would spoil the whole sum.
  if (!std::isfinite(amount)) return;
  if (auto it = drags_.find(name); it != drags_.end())
    it->second += amount;
  else
    drags_.emplace(std::string(name), amount);
}

float VirtualAxes::drag(std::string_view name) const {
  auto it = drags_.find(name);
  return it == drags_.end() ? 0.0f : it->second;
}

}  // namespace sky
