/*
 * Pushes one colour and suit by recursion into a subtree's Looks, overwriting their alpha too,
 * since the colour is copied whole.
 */
#include "engine/scene/Material.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/Look.h"

namespace sky {

SKY_DESCRIBE(Material, d) {
  SKY_FIELD(d, colour);
  SKY_FIELD(d, suit);
}

void Material::applyTo(SceneObject& body) const {
  for (const auto& c : body.components())
    if (auto* look = dynamic_cast<Look*>(c.get())) look->colour = colour, look->suit = suit;
  for (const auto& child : body.children()) applyTo(*child);
}

}  // namespace sky
