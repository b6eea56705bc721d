#pragma once
// The patterns a Look's "pattern" field names, and the codes the lit shader draws them by
// (Instance::surface.x). The names here are the only words content may use; the shader's
// pattern constants are made from this table too (render/gles/SurfaceShader), so a name, its
// code and its drawing cannot drift apart.
#include <string>
#include <string_view>
#include <vector>

namespace sky {

enum class SurfacePattern : int {
  None = 0,
  Windows = 1,  // a façade of rendered window rows over a street floor of shop fronts and doors
  Lanes = 2,    // asphalt with lane markings along the local X, kerb lines at its edges
  Blob = 3,     // a blob shadow's soft disc; drawn by the engine, never named in content
  Brick = 4,
  Glass = 5,
  Roof = 6,
  Asphalt = 7,
  Pavement = 8,
  Grass = 9,
  Sand = 10,
  Sea = 11,
};

struct SurfacePatternName {
  const char* name;
  SurfacePattern pattern;
};

// Every pattern content can name, "none" first.
const std::vector<SurfacePatternName>& surfacePatterns();
// The names alone, in the same order (a Look field's choices).
std::vector<std::string> surfacePatternNames();
// None for a word that is not a pattern's name (content is checked when it is read).
SurfacePattern surfacePatternNamed(std::string_view name);
// A building's walls: windows, brick or glass (the map draws these as buildings).
bool isFacade(SurfacePattern p);

}  // namespace sky
