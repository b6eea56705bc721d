#pragma once
// The models a ModelView shows, made of the renderer's primitives, and the view they are seen
// through: a figure 1.8 high or a car, standing on a round stage at the origin in a showroom,
// turned about the vertical.
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/View.h"

namespace sky {

struct DrawList;
class SceneObject;

// Adds the model ("figure", the hero in `suit`, or "car") in that colour, turned by `degrees`; a
// car is the Looks of `copy` (a template's tree, standing on its origin), none without one.
void addPreviewModel(std::string_view model, const glm::vec4& colour, float degrees, double time, DrawList& out,
                     const SceneObject* copy = nullptr, int suit = 0);

// A camera framing the model in a rectangle of that size, a little from above.
View previewView(std::string_view model, glm::vec2 size);

}  // namespace sky
