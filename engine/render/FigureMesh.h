#pragma once
// The skinned meshes of people, made in code at start-up: one rig (engine/anim/Skeleton.h),
// smooth lofted limbs and body, hands, shoes and a head with eyes, brows, nose, mouth, ears and
// hair. Builds differ by proportions and clothes; the hero's six suits differ by parts
// (cape, cowl, hood, mask, shoulder pads, collar), patterns and emblem. A vertex is bound to up
// to two bones and names a paint slot; the figure's palette colours the slots, so one mesh
// serves every colour of its build.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/Skeleton.h"

namespace sky {

enum class FigureBuild : std::uint8_t { Person, Girl, Thug, Goon, Robber, Boss, Hero, Count };

// "person" -> Person and so on; Count for a name that is none.
FigureBuild figureBuildNamed(std::string_view name);

inline constexpr int kHeroSuits = 6;
// Meshes: one per build but the hero, then one per hero suit.
inline constexpr std::size_t kFigureMeshes = static_cast<std::size_t>(FigureBuild::Hero) + kHeroSuits;
std::size_t figureMeshIndex(FigureBuild build, int suit);

// What a palette slot paints.
enum class Paint : std::uint8_t { Top, Bottom, Skin, Hair, Shoes, Accent, Dark, White, Cape, Trim, Count };
inline constexpr std::size_t kPaints = static_cast<std::size_t>(Paint::Count);
using Palette = std::array<glm::vec4, kPaints>;

struct SkinnedVertex {
  glm::vec3 position;  // model space at rest
  glm::vec3 normal;
  glm::vec3 skin;      // first bone, second bone, the first's weight
  glm::vec2 paint;     // slot, shade (a darkening of the slot's colour)
};

struct FigureMeshData {
  std::vector<SkinnedVertex> vertices;
  std::vector<std::uint16_t> indices;  // triangles, counter-clockwise seen from outside
  Proportions body;
  Joints rest;
};

// Built once, on first use.
const FigureMeshData& figureMesh(std::size_t meshIndex);

}  // namespace sky
