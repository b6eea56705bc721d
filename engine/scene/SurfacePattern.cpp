/*
 * Keeps one static table of content words and their patterns, from which the name list and the
 * lookup are both read, so adding a row extends both; isFacade tests the enum value alone.
 */
#include "engine/scene/SurfacePattern.h"

namespace sky {

const std::vector<SurfacePatternName>& surfacePatterns() {
  // Blob has no row, so no word yields it.
  static const std::vector<SurfacePatternName> table = {
      {"none", SurfacePattern::None},         {"windows", SurfacePattern::Windows},
      {"brick", SurfacePattern::Brick},       {"glass", SurfacePattern::Glass},
      {"roof", SurfacePattern::Roof},         {"lanes", SurfacePattern::Lanes},
      {"asphalt", SurfacePattern::Asphalt},   {"pavement", SurfacePattern::Pavement},
      {"grass", SurfacePattern::Grass},       {"sand", SurfacePattern::Sand},
      {"sea", SurfacePattern::Sea},
  };
  return table;
}

std::vector<std::string> surfacePatternNames() {
  std::vector<std::string> names;
  for (const auto& p : surfacePatterns()) names.emplace_back(p.name);
  return names;
}

SurfacePattern surfacePatternNamed(std::string_view name) {
  // "none" and an unknown word both give None, so a caller cannot tell them apart by the result.
  for (const auto& p : surfacePatterns())
    if (name == p.name) return p.pattern;
  return SurfacePattern::None;
}

bool isFacade(SurfacePattern p) {
  return p == SurfacePattern::Windows || p == SurfacePattern::Brick || p == SurfacePattern::Glass;
}

}  // namespace sky
