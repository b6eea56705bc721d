/*
 * Gives content the fields of a Look with the words some of them accept, and tracks which Looks
 * are enabled: onEnable numbers a Look and lists it, onDisable unlists it, and allEnabled returns
 * that same list by reference.
 */
#include "engine/scene/Look.h"

#include "engine/core/Mesh.h"
#include "engine/scene/EnabledList.h"
#include "engine/scene/SurfacePattern.h"

namespace sky {

namespace {

// Bookkeeping, not state: resetting class-wide state leaves it alone.
EnabledList<Look>& enabledLooks() {
  static EnabledList<Look> list;
  return list;
}

std::uint64_t lastEnabling = 0;

// The shapes, and a figure.
std::vector<std::string> lookPrimitiveNames() {
  std::vector<std::string> names = primitiveNames();
  names.push_back("figure");
  return names;
}

}  // namespace

SKY_DESCRIBE(Look, d) {
  SKY_FIELD(d, primitive, lookPrimitiveNames());
  SKY_FIELD(d, colour);
  SKY_FIELD(d, pattern, surfacePatternNames());
  SKY_FIELD(d, glow);
  SKY_FIELD(d, build, {"person", "girl", "thug", "goon", "robber", "boss", "hero"});
  SKY_FIELD(d, suit);
  SKY_FIELD(d, pose, {"auto", "idle", "walk", "run", "fly", "hover", "kick", "electric", "laser", "carry", "carried",
                      "hit", "fall", "lie", "cheer", "windUp", "punch"});
}

void Look::onEnable() {
  // Incrementing before the copy makes the first number 1, so 0 means never enabled; a Look
  // enabled, disabled and enabled again goes from 1 to, say, 2.
  enabling_ = ++lastEnabling;
  enabledLooks().add(this);
}

void Look::onDisable() { enabledLooks().remove(this); }

const std::vector<Look*>& Look::allEnabled() { return enabledLooks().items(); }

}  // namespace sky
