#pragma once
// The textures of the city, made per pixel in GLSL ES 3.00 rather than loaded: asphalt,
// pavement tiles, grass, sand, the sea's moving waves, façades in a few styles, roofs, and the
// sky's sun and clouds. Each pattern is one function; its detail is in metres of the object
// (or of the world, where neighbouring objects must match) and fades out where a pixel covers
// more than the detail, so distance does not shimmer.
#include <string>

namespace sky {

// For the lit fragment shader, after its inputs and uniforms (vWorld, vLocal, vLocalNormal,
// vSize, vSurface, uEye, uHorizon) and before main: the pattern constants (from
// SurfacePattern's table), uniform float uTime, struct Surface and
// `Surface surfaceOf(int pattern, Surface plain)`, which turns the plain colour, glow and normal
// into the pattern's; `shine` asks for the sun's glint.
std::string surfaceFunctions();

// The whole sky fragment shader: gradient, sun disc and drifting clouds (uniforms
// uInverseViewProjection, uSun, uHorizon, uZenith, uTime).
std::string skyFragmentSource();

}  // namespace sky
