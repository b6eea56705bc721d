/*
 * Keeps named flags in two maps, one for bools and one for triggers; a name never set reads as
 * false, and reading it doesn't add it.
 */
#include "engine/anim/Animator.h"

namespace sky {

SKY_DESCRIBE(Animator, d) {}

void Animator::setBool(std::string_view name, bool value) {
  // The map's transparent comparator lets find take the string_view directly, so a std::string is
  // built only when the name is new.
  auto it = bools_.find(name);
  if (it == bools_.end())
    bools_.emplace(std::string(name), value);
  else
    it->second = value;
}

bool Animator::getBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::setTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end())
    triggers_.emplace(std::string(name), true);
  else
    it->second = true;
}

void Animator::resetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}

bool Animator::isTriggerSet(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

bool Animator::consumeTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end() || !it->second) return false;
  // Cleared here, so a second call before the next setTrigger returns false.
  it->second = false;
  return true;
}

}  // namespace sky
