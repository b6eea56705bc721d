/*
 * Builds two pieces of GLSL text: the functions that turn a surface pattern code into colour,
 * glow, normal and shine, and a complete fragment shader for the sky. Both use the same hash and
 * value noise. In the surface text control enters at surfaceOf, which measures the pixel's
 * footprint, picks the pattern's function and returns the changed Surface; windows, brick and
 * glass then share facade, which lays out bays, storeys and panes. The pattern codes come from the
 * C++ table as #define lines, so the shader and the scene use the same numbers. Nothing here calls
 * GL or keeps state between calls.
 */
#include "engine/render/gles/SurfaceShader.h"

#include <cctype>

#include "engine/render/gles/ShaderPrelude.h"
#include "engine/scene/SurfacePattern.h"

namespace sky {

namespace {

// Hashing and noise, shared by the surfaces and the sky. Integer hashing is exact on every GPU
// (sin() of large numbers is not), so a pattern looks the same on the phone and the desktop.
// Integers in a fragment shader are mediump unless told: the hash needs all 32 bits.
const char* kNoise = R"(
float cellHash(vec2 p) {
  highp uvec2 q = uvec2(ivec2(floor(p)) + 32768);
  highp uint h = q.x * 1597334677u ^ q.y * 3812015801u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return float(h >> 8) * (1.0 / 16777216.0);
}
float valueNoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = p - i;
  vec2 u = f * f * (3.0 - 2.0 * f);
  float a = cellHash(i), b = cellHash(i + vec2(1.0, 0.0));
  float c = cellHash(i + vec2(0.0, 1.0)), d = cellHash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}
)";

// surfaceOf must run first: it sets gFootprint, which detail divides by, and keeps it at 0.0005 or
// more. A 5 cm detail shows fully at a 2 cm footprint (0.05 / 0.02 - 1 is 1.5, clamped to 1), at a
// quarter at 4 cm and vanishes from 5 cm. facade rounds to whole bays: a 10 m face with 3.2 m bays
// gets floor(3.625) = 3, each 3.33 m wide. A 20 m tall box has floor((20 - 4.2 - 0.8) / 3.6) = 4
// storeys above the street, so window rows end by 18.6 m.
const char* kSurfaces = R"(
uniform float uTime;
struct Surface {
  vec3 albedo;
  float glow;
  vec3 normal;  // world space
  float shine;  // 0..1: how much of the sun's glint it shows
};

float gFootprint;  // metres one pixel covers here

// 1 where a detail `size` metres across is well above a pixel, 0 where it would shimmer.
float detail(float size) { return clamp(size / gFootprint - 1.0, 0.0, 1.0); }
// 1 inside the band lo..hi of x, with edges softened by about a pixel.
float band(float x, float lo, float hi, float pixel) {
  return smoothstep(lo - pixel, lo + pixel, x) * (1.0 - smoothstep(hi - pixel, hi + pixel, x));
}
float rect(vec2 p, vec2 lo, vec2 hi, vec2 pixel) { return band(p.x, lo.x, hi.x, pixel.x) * band(p.y, lo.y, hi.y, pixel.y); }

// Asphalt: a worn, patched mottle and a grain of chips.
vec3 asphalt(vec3 base) {
  vec2 w = vWorld.xz;
  float wear = valueNoise(w * 0.07);
  float patches = valueNoise(w * 0.45 + 17.0);
  vec3 c = base * (0.82 + 0.3 * wear + 0.1 * patches);
  c += (cellHash(w * 22.0) - 0.5) * 0.07 * detail(0.05);
  return c;
}

// Lanes along the local X: the centre line dashed in yellow, lane lines dashed white, solid
// lines at the kerbs, all worn; darker tyre tracks in each lane.
vec3 lanes(vec3 base) {
  vec3 c = asphalt(base);
  float across = vLocal.z;
  float halfWidth = vSize.z * 0.5;
  float lane = halfWidth * 0.5;
  float p = max(fwidth(across), 0.01);
  float fromLane = abs(abs(across) - lane);
  c *= 1.0 - 0.12 * band(abs(fromLane - 0.9), -0.35, 0.35, p);
  float centre = band(abs(across), -1.0, 0.12, p) * step(fract(vLocal.x / 6.0), 0.5);
  float lines = band(fromLane, -1.0, 0.08, p) * step(fract(vLocal.x / 4.0), 0.4);
  float edge = band(abs(across), halfWidth - 0.35, halfWidth - 0.2, p);
  if (centre + lines + edge <= 0.0) return c;  // most of the street: no paint to wear
  float worn = 0.55 + 0.45 * smoothstep(0.25, 0.6, valueNoise(vLocal.xz * vec2(0.6, 2.5)));
  c = mix(c, vec3(0.95, 0.8, 0.2), centre * worn);
  c = mix(c, vec3(0.9), max(lines, edge) * worn);
  return c;
}

// Pavement: 60 cm slabs, each a little different, some darker, in grey joints.
vec3 pavement(vec3 base) {
  vec2 p = vLocal.xz / 0.6;
  vec2 slab = floor(p);
  vec2 f = p - slab;
  float h = cellHash(slab);
  // Slab by slab shades blend to their average before they would read as pixels.
  vec3 c = base * (1.0 + ((0.12 * h - 0.06) - (h > 0.93 ? 0.12 : 0.0)) * detail(0.12));
  c *= 0.95 + 0.1 * valueNoise(vLocal.xz * 1.3);
  vec2 pixel = max(fwidth(p), vec2(0.001));
  float joint = 1.0 - rect(f, vec2(0.03), vec2(0.97), pixel);
  return mix(c, base * 0.62, joint * detail(0.03));
}

// Grass: broad patches of lusher and drier green, and blades where they can be seen.
vec3 grass(vec3 base) {
  // Patches and tufts on grids turned apart, so the value noise's squares do not show from the air.
  vec2 w = vWorld.xz;
  vec2 t = mat2(0.8, -0.6, 0.6, 0.8) * w;
  float broad = valueNoise(t * 0.035 + 7.0);
  float mid = valueNoise(w * 0.45 + 31.0);
  vec3 lush = base * vec3(0.8, 1.05, 0.7);
  vec3 dry = base * vec3(1.3, 1.18, 0.72);
  vec3 c = mix(lush, dry, smoothstep(0.35, 0.75, broad)) * (0.8 + 0.35 * mid);
  c *= 1.0 + (valueNoise(w * 3.0) - 0.5) * 0.3 * detail(0.3);
  c *= 1.0 + (valueNoise(w * 14.0) - 0.5) * 0.3 * detail(0.08);
  return c;
}

// Sand: fine grain, low uneven ripples the wind drew, and a wet band the waves wash at its -Z edge
// (the side that meets the sea).
vec3 sand(vec3 base) {
  vec2 w = vWorld.xz;
  float ripple = valueNoise(w * vec2(0.9, 5.0) + valueNoise(w * 0.3) * 3.0) - 0.5;
  vec3 c = base * (0.95 + 0.1 * ripple * detail(0.25) + 0.1 * valueNoise(w * 0.12));
  c *= 1.0 + (cellHash(w * 40.0) - 0.5) * 0.12 * detail(0.03);
  float fromSea = vLocal.z + vSize.z * 0.5;
  float reach = 2.5 + 1.2 * sin(uTime * 0.5 + w.x * 0.04) + valueNoise(w * 0.3);
  float wet = 1.0 - smoothstep(reach - 0.6, reach, fromSea);
  return mix(c, c * vec3(0.68, 0.66, 0.62), wet);
}

// The sea: travelling waves (long swells and shorter chop, each a sine whose slope tilts the
// normal), the sky reflected at low angles, foam on high crests and at its +Z edge (the shore).
void wave(vec2 w, vec2 direction, float wavelength, float height, inout float level, inout vec2 slope) {
  float k = 6.2832 / wavelength;
  float keep = detail(wavelength * 0.25);
  float phase = dot(direction, w) * k - uTime * sqrt(9.8 * k);
  level += height * keep * sin(phase);
  slope += direction * (height * keep * k * cos(phase));
}
Surface sea(Surface s) {
  vec2 w = vWorld.xz;
  float level = 0.0;
  vec2 slope = vec2(0.0);
  wave(w, vec2(0.28, 0.96), 23.0, 0.35, level, slope);
  wave(w, vec2(-0.5, 0.87), 11.0, 0.18, level, slope);
  wave(w, vec2(0.8, 0.6), 5.3, 0.07, level, slope);
  wave(w, vec2(-0.9, 0.44), 2.1, 0.025, level, slope);
  vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
  vec3 toEye = normalize(uEye - vWorld);
  float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
  vec3 c = mix(s.albedo * 0.55, s.albedo * 1.15 + 0.03, smoothstep(-0.4, 0.45, level));
  c = mix(c, uHorizon * 0.85, fresnel * 0.5);
  float froth = valueNoise(w * 0.9 + vec2(uTime * 0.3, 0.0));
  float foam = smoothstep(0.5, 0.65, level + froth * 0.2) * 0.6;
  float fromShore = vSize.z * 0.5 - vLocal.z;
  foam = max(foam, (1.0 - smoothstep(0.5, 2.5 + 1.2 * sin(uTime * 0.5 + w.x * 0.04), fromShore)) * (0.5 + froth * 0.5));
  s.albedo = mix(c, vec3(0.92, 0.95, 0.97), foam * 0.85);
  s.normal = normalize(mix(n, vec3(0.0, 1.0, 0.0), foam));
  s.shine = 1.0 - foam;
  return s;
}

// Where a pixel is on a box's side: metres along the face, up from its foot, and the face's
// width; `face` tells the four sides apart (for seeds).
struct Wall {
  float along;
  float up;
  float width;
  float face;
};
Wall wallAt() {
  bool acrossX = abs(vLocalNormal.x) > 0.5;
  Wall w;
  w.width = acrossX ? vSize.z : vSize.x;
  w.along = (acrossX ? vLocal.z : vLocal.x) + w.width * 0.5;
  w.up = vLocal.y + vSize.y * 0.5;
  w.face = acrossX ? (vLocalNormal.x > 0.0 ? 1.0 : 2.0) : (vLocalNormal.z > 0.0 ? 3.0 : 4.0);
  return w;
}

const float kStorey = 3.6;
const float kStreetStorey = 4.2;  // shops and doors are taller than the floors above

// A façade style: its bay, its window (fractions of a bay and of a storey), its glass.
struct Facade {
  float bay;
  vec2 windowLow;
  vec2 windowHigh;
  vec3 glass;
  float litShare;  // of the windows, how many are lit (by day, few)
};

// Which bay and where in it, with a whole number of bays on the face, so no window is cut by
// a corner. x: along (integer part the bay), y: the number of bays.
vec2 bays(Wall w, float bay) {
  float count = max(1.0, floor(w.width / bay + 0.5));
  return vec2(w.along / (w.width / count), count);
}

// Glass seen from the street: the sky's colour higher up a pane, darker lower down.
vec3 pane(vec3 glass, float y) { return mix(glass, glass * 0.45 + uHorizon * 0.55, y * 0.7); }

// The street storey: a door in the middle bay of each face, shop windows under a coloured
// awning in the others. Returns whether it drew.
bool streetStorey(Wall w, vec2 cell, vec2 pixel, inout Surface s) {
  if (w.up > kStreetStorey) return false;
  float bay = floor(cell.x);
  vec2 f = vec2(fract(cell.x), w.up / kStreetStorey);
  float h = cellHash(vec2(bay * 7.0 + w.face, vSurface.z * 911.0));
  if (w.up > kStreetStorey - 0.45) {  // the fascia over the shops
    s.albedo *= 0.7;
    return true;
  }
  if (bay == floor(cell.y * 0.5)) {
    float doorHalf = min(0.9 / (w.width / cell.y), 0.42);
    float frame = rect(f, vec2(0.5 - doorHalf - 0.04, 0.0), vec2(0.5 + doorHalf + 0.04, 0.68), pixel);
    float door = rect(f, vec2(0.5 - doorHalf, 0.0), vec2(0.5 + doorHalf, 0.64), pixel);
    float light = rect(f, vec2(0.5 - doorHalf + 0.02, 0.3), vec2(0.5 + doorHalf - 0.02, 0.6), pixel);
    vec3 wood = mix(vec3(0.25, 0.16, 0.1), vec3(0.15, 0.2, 0.28), step(0.5, h));
    s.albedo = mix(s.albedo, vec3(0.85, 0.84, 0.8), frame);
    s.albedo = mix(s.albedo, mix(wood, pane(vec3(0.2, 0.24, 0.3), f.y), light), door);
    return true;
  }
  float window = rect(f, vec2(0.1, 0.12), vec2(0.9, 0.78), pixel);
  vec3 awningColour = vec3(0.75, 0.2, 0.15);
  if (h > 0.33) awningColour = vec3(0.15, 0.45, 0.3);
  if (h > 0.66) awningColour = vec3(0.2, 0.3, 0.6);
  float awning = band(f.y, 0.8, 0.9, pixel.y) * step(0.4, h);
  float stripe = step(0.5, fract(fract(cell.x) * 8.0));
  s.albedo = mix(s.albedo, pane(vec3(0.22, 0.2, 0.16), f.y), window);
  s.glow = max(s.glow, window * 0.25);
  s.albedo = mix(s.albedo, mix(awningColour, vec3(0.92), stripe * 0.6), awning);
  return true;
}

Surface facade(Surface s, Facade style) {
  if (abs(vLocalNormal.y) > 0.5) return s;  // the top is the roof's
  Wall w = wallAt();
  vec2 cell = bays(w, style.bay);
  vec2 pixel = max(vec2(fwidth(cell.x), fwidth(w.up / kStorey)), vec2(0.001));
  bool street = vSize.y > 8.0;  // a shed or a wall has no street storey
  if (street && streetStorey(w, cell, pixel, s)) return s;
  float base = street ? kStreetStorey : 0.5;
  float storeys = floor((vSize.y - base - 0.8) / kStorey);
  float y = (w.up - base) / kStorey;
  if (y < 0.0 || y > storeys) return s;
  vec2 f = vec2(fract(cell.x), fract(y));
  float window = rect(f, style.windowLow, style.windowHigh, pixel);
  float sill = rect(f, vec2(style.windowLow.x - 0.03, style.windowLow.y - 0.06), vec2(style.windowHigh.x + 0.03, style.windowLow.y), pixel);
  float lit = step(1.0 - style.litShare, cellHash(vec2(floor(cell.x) + w.face * 131.0, floor(y) + vSurface.z * 977.0)));
  vec3 glass = mix(pane(style.glass, (f.y - style.windowLow.y) / (style.windowHigh.y - style.windowLow.y)), vec3(1.0, 0.86, 0.52), lit);
  s.albedo = mix(s.albedo, s.albedo * 1.15 + 0.08, sill * detail(0.1));
  s.albedo = mix(s.albedo, glass, window);
  s.glow = max(s.glow, window * lit * 0.6);
  return s;
}

// Plaster or concrete: rendered walls, stained a little, windows in rows with sills.
Surface windows(Surface s) {
  if (abs(vLocalNormal.y) < 0.5) {
    Wall w = wallAt();
    s.albedo *= 0.93 + 0.12 * valueNoise(vec2(w.along, w.up) * 0.25 + vSurface.z * 40.0);
  }
  return facade(s, Facade(3.2, vec2(0.22, 0.3), vec2(0.78, 0.8), vec3(0.16, 0.22, 0.32), 0.14));
}

// Brick: courses of 22 by 7.5 cm bricks in stretcher bond, narrower windows.
Surface brick(Surface s) {
  if (abs(vLocalNormal.y) < 0.5) {
    Wall w = wallAt();
    vec2 b = vec2(w.along / 0.24, w.up / 0.08);
    b.x += 0.5 * mod(floor(b.y), 2.0);
    vec2 f = fract(b);
    vec2 pixel = max(fwidth(b), vec2(0.001));
    float mortar = 1.0 - rect(f, vec2(0.05, 0.12), vec2(0.95, 0.88), pixel);
    vec3 c = s.albedo * (0.85 + 0.3 * cellHash(floor(b)));
    c = mix(c, vec3(0.72, 0.7, 0.66), mortar * 0.8);
    // Far off, the bricks blend into their average colour.
    s.albedo = mix(s.albedo * 1.03, c, detail(0.08));
  }
  return facade(s, Facade(2.8, vec2(0.3, 0.25), vec2(0.7, 0.78), vec3(0.14, 0.17, 0.22), 0.12));
}

// A glass tower: floor-high panes between thin mullions, an opaque band at each floor slab.
Surface glassFacade(Surface s) {
  return facade(s, Facade(1.6, vec2(0.03, 0.18), vec2(0.97, 1.0), mix(s.albedo * 0.5, vec3(0.1, 0.16, 0.26), 0.5), 0.04));
}

// A flat roof: a mottled membrane, a pale coping and a gutter round the edge, and on a 4 m grid
// here and there a plant box with its fan, a vent or a skylight. Its sides are plain.
Surface roof(Surface s) {
  if (vLocalNormal.y < 0.5) {
    s.albedo *= 0.85;
    return s;
  }
  vec2 p = vLocal.xz;
  vec2 toEdge = vSize.xz * 0.5 - abs(p);
  float edge = min(toEdge.x, toEdge.y);
  float pixel = max(gFootprint, 0.01);
  vec3 c = s.albedo * (0.85 + 0.25 * valueNoise(p * 0.35 + vSurface.z * 50.0));
  c *= 1.0 + (cellHash(p * 14.0) - 0.5) * 0.15 * detail(0.07);
  c *= 1.0 - 0.08 * band(fract(p.x / 1.0), 0.0, 0.04, pixel) * detail(0.04);
  c = mix(c, c * 0.55, band(edge, 0.45, 0.65, pixel));
  c = mix(c, vec3(0.8, 0.78, 0.74), 1.0 - smoothstep(0.45 - pixel, 0.45 + pixel, edge));
  vec2 cell = floor(p / 4.0);
  vec2 f = p - (cell + 0.5) * 4.0;
  float h = cellHash(cell + vSurface.z * 97.0);
  // Only cells that lie whole inside the coping get a fitting, so none is cut by the edge.
  vec2 cellToEdge = vSize.xz * 0.5 - abs((cell + 0.5) * 4.0);
  if (min(cellToEdge.x, cellToEdge.y) > 2.5) {
    if (h > 0.72) {
      vec2 box = abs(f) - vec2(1.2, 0.8);
      float inside = 1.0 - smoothstep(-pixel, pixel, max(box.x, box.y));
      // The sun is low in the -X, -Z sky: a shadow falls to +X, +Z of the box.
      vec2 shadowBox = abs(f - vec2(0.35, 0.3)) - vec2(1.2, 0.8);
      c *= 1.0 - 0.4 * (1.0 - smoothstep(-pixel, pixel, max(shadowBox.x, shadowBox.y)));
      float r = length(f);
      vec3 unit = mix(vec3(0.72, 0.73, 0.75), vec3(0.5), band(r, 0.55, 0.68, pixel));
      unit = mix(unit, vec3(0.15), 1.0 - smoothstep(0.55 - pixel, 0.55 + pixel, r));
      c = mix(c, unit, inside);
    } else if (h > 0.4) {  // a round vent with its cap, off the cell's centre
      vec2 at = f - (vec2(fract(h * 3.0), fract(h * 7.0)) - 0.5) * 2.0;
      float r = length(at);
      c = mix(c, c * 0.6, 1.0 - smoothstep(0.45 - pixel, 0.45 + pixel, length(at - vec2(0.12))));
      c = mix(c, vec3(0.55), 1.0 - smoothstep(0.42 - pixel, 0.42 + pixel, r));
      c = mix(c, vec3(0.25), 1.0 - smoothstep(0.25 - pixel, 0.25 + pixel, r));
    } else if (h < 0.12) {  // a skylight in a pale frame
      vec2 lid = abs(f) - vec2(0.9);
      float inside = 1.0 - smoothstep(-pixel, pixel, max(lid.x, lid.y));
      c = mix(c, mix(vec3(0.8), pane(vec3(0.2, 0.3, 0.4), 0.5), step(max(lid.x, lid.y), -0.12)), inside);
    }
  }
  s.albedo = c;
  return s;
}

Surface surfaceOf(int pattern, Surface s) {
  gFootprint = max(length(fwidth(vWorld)), 0.0005);
  if (pattern == PATTERN_WINDOWS) return windows(s);
  if (pattern == PATTERN_BRICK) return brick(s);
  if (pattern == PATTERN_GLASS) return glassFacade(s);
  if (pattern == PATTERN_ROOF) return roof(s);
  if (pattern == PATTERN_LANES) s.albedo = lanes(s.albedo);
  if (pattern == PATTERN_ASPHALT) s.albedo = asphalt(s.albedo);
  if (pattern == PATTERN_PAVEMENT) s.albedo = pavement(s.albedo);
  if (pattern == PATTERN_GRASS) s.albedo = grass(s.albedo);
  if (pattern == PATTERN_SAND) s.albedo = sand(s.albedo);
  if (pattern == PATTERN_SEA) return sea(s);
  return s;
}
)";

// The view ray runs between the pixel's unprojected near and far points, and each needs its own
// divide by w before the subtraction. uSun has to be unit length, since toSun is used as a cosine
// against limits as tight as 0.99955. In clouds the + 0.1 keeps the noise position bounded: near
// the horizon it reaches about 1.4 / 0.1 = 14 before the drift, instead of growing without end.
// The octaves sum to less than 0.875; 0.37 or less is clear sky, 0.58 or more is full cover. The
// disc goes in before the cloud, so cloud can veil it.
const char* kSky = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSun;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform float uTime;
out vec4 outColour;

// Cumulus on a layer high above: three octaves of noise seen through the view ray, drifting with
// the wind, thinning into the haze at the horizon. Returns cover 0..1.
float clouds(vec3 dir) {
  if (dir.y <= 0.0) return 0.0;
  vec2 p = dir.xz / (dir.y + 0.1) * 1.4 + vec2(uTime * 0.006, uTime * 0.002);
  float f = 0.5 * valueNoise(p) + 0.25 * valueNoise(p * 2.03 + 5.1) + 0.125 * valueNoise(p * 4.01 + 9.7);
  return smoothstep(0.37, 0.58, f) * smoothstep(0.0, 0.15, dir.y);
}

void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
  float h = max(dir.y, 0.0);
  vec3 colour = mix(uHorizon, uZenith, pow(h, 0.55));
  colour = mix(colour, uHorizon * 0.9, smoothstep(0.0, -0.2, dir.y));
  float toSun = max(dot(dir, uSun), 0.0);
  // Round the sun its glare outshines the thinner cloud, so the disc is rarely lost.
  float cover = clouds(dir) * (1.0 - 0.85 * pow(toSun, 60.0));
  // The disc, about a degree and a half across with a soft rim, and its glare round it.
  float disc = smoothstep(0.99955, 0.99975, toSun);
  colour += vec3(1.0, 0.9, 0.7) * (pow(toSun, 200.0) * 0.5 + pow(toSun, 12.0) * 0.18);
  colour = mix(colour, vec3(1.0, 0.97, 0.88), disc * (1.0 - cover));
  // Clouds: bright where they face the sun, greyer underneath the thick parts.
  vec3 cloud = mix(vec3(0.82, 0.85, 0.9), vec3(1.0, 0.98, 0.94), 0.6 + 0.4 * pow(toSun, 3.0));
  cloud *= 1.0 - 0.1 * smoothstep(0.6, 1.0, cover);
  colour = mix(colour, cloud, cover * 0.9);
  outColour = vec4(colour, 1.0);
}
)";

// "#define PATTERN_WINDOWS 1" and so on, one for each named pattern.
std::string patternConstants() {
  // The lines gather in the table's order, which makes no difference to the shader: each #define
  // stands alone and surfaceOf compares by value.
  std::string out;
  // Taking names and codes from the table spares the shader a second copy of the numbers.
  // surfaceOf names ten patterns (windows, brick, glass, roof, lanes, asphalt, pavement, grass,
  // sand and sea), so renaming or removing one of those entries leaves its PATTERN_ name undefined
  // and the GLSL no longer compiles. A new entry only gains a #define: until surfaceOf has a
  // branch for it, a surface with that code comes back unchanged.
  for (const SurfacePatternName& p : surfacePatterns()) {
    // A copy is needed because the next loop changes the letters in place and p is a const
    // reference.
    std::string upper = p.name;
    // toupper is defined only for EOF and values an unsigned char can hold, so a char that may be
    // negative is converted first, and the int it returns is cast back. Digits and underscores
    // pass through as they are, so a name of ASCII letters, digits and underscores gives a valid
    // macro name. Two names that differ only in case would end up as the same macro.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The code is written as a plain decimal integer because surfaceOf compares it with an int,
    // and GLSL ES does not convert between int, uint and float by itself. The newline is required:
    // a directive runs to the end of its line, so without it the next #define would become part of
    // this one's value. The prefix has to match the spelling used in surfaceOf.
    out += "#define PATTERN_" + upper + " " + std::to_string(static_cast<int>(p.pattern)) + "\n";
  }
  // With at least one entry the text ends in a newline, so whatever is appended starts on a fresh
  // line.
  return out;
}

}  // namespace

// The order matters, as GLSL needs names declared before use: the pattern constants, then cellHash
// and valueNoise, then the functions that call them. The text has no #version line and no main, so
// it is a part to join into a fragment shader, the stage that has fwidth. Ahead of it that shader
// must declare vWorld, vLocal, vLocalNormal, vSize and vSurface and the uniforms uEye and
// uHorizon; kSceneLight supplies only uEye of these. uTime is declared here, so the shader must
// not declare it again. The std::string on the left makes each + join text; two char pointers
// cannot be added.
std::string surfaceFunctions() { return patternConstants() + kNoise + kSurfaces; }

// Unlike the surface text this is a whole shader: kSky brings its own input, uniforms, output and
// main, and glslSource adds the first lines. kNoise has to come before kSky because clouds calls
// valueNoise. The vertex stage must supply vNdc, the pixel's position in normalised device
// coordinates from -1 to 1. highp matters for the sun: the disc's rim lies between 0.99955 and
// 0.99975, a gap of 0.0002, while a 16-bit mediump float just below 1 moves in steps of about
// 0.0005 and would turn the soft rim into a hard, jagged one.
std::string skyFragmentSource() { return glslSource("highp", {kNoise, kSky}); }

}  // namespace sky
