#pragma once
// A person for drawing: the skinned mesh of its build (engine/render/FigureMesh.h), posed by
// the clips its animator's parameters ask for (engine/anim/FigureMotion.h) or held in a named
// clip, with a cape that streams with speed, coloured by its palette. 1.8 high in the box a
// capsule of the same transform would fill (centred on `root`'s origin), facing +Z.
#include <cstdint>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/FigureMesh.h"

namespace sky {

class Animator;
struct DrawList;

struct FigureLook {
  FigureBuild build = FigureBuild::Person;
  int suit = 0;
  std::string_view pose = "auto";  // "auto": by the animator; else a clip's name
  glm::vec4 colour{0.8f, 0.8f, 0.8f, 1.0f};
  std::uint64_t seed = 0;          // picks a person's skin, hair and trousers, and its clip's phase
};

// The colours of a build's paint slots: `colour` is the costume (shirt, suit, hoodie).
Palette figurePalette(const FigureLook& look);

// carrying: someone rides in its arms (a carried figure under it).
void addFigure(const glm::mat4& root, const FigureLook& look, Animator* animator, bool carrying, double time,
               DrawList& out);

}  // namespace sky
