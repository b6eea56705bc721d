#pragma once
// What the shaders share, written once: every source is put together by glslSource (GLSL ES
// 3.00, which the phone page's WebGL 2 runs, and the default float precision), and the lit,
// depth and figure shaders take the pieces below instead of spelling them out again. The
// pieces declare no uniform two stages of one program could declare with other precisions.
#include <initializer_list>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace sky {

class GlProgram;
struct ShadowBox;

// The vertex input of every instanced shape, in the layout SceneDrawer binds: the mesh's
// aPosition and aNormal at 0 and 1; the instance's model matrix by columns aModel0..3 at 2..5,
// aColour at 6 and aSurface at 7 (pattern code, glow 0..1, a seed); mat4 instanceModel().
extern const char* const kInstanceInput;

// The scene's light, for a shader lit like the rest of the scene: uniforms uEye, uSun (towards
// the sun) and uFogDensity; vec3 ambientLight(vec3 normal), sky above and ground below; the
// sun's colour kSunColour at strength kSunStrength; float fogAt(vec3 world), 0 at the eye
// towards 1 far away.
extern const char* const kSceneLight;

// For a fragment shader that reads the sun's shadow map: uniforms uShadowMap, uShadowStrength
// (0: no map this draw) and uShadowFade (where, from the map's centre to its edge, the shadow
// starts to fade); float shadowReach(vec3 at), how much the map counts at a point in its
// coordinates: 0 outside it and without a map, fading to 0 towards its border.
extern const char* const kShadowLookup;

// The light of a lit pass, which setSceneLight and setShadowLookup give a program.
struct SceneLight {
  glm::vec3 sun;      // towards the sun
  glm::vec3 horizon;  // the fog's colour
  float fogDensity;
  const ShadowBox* shadow;  // the sun's shadow map's box, or none
  int shadowMapUnit;        // the texture unit the map is bound to
};

// For the program in use: kSceneLight's uniforms, seen from `eye`, and uHorizon.
void setSceneLight(const GlProgram& program, const glm::vec3& eye, const SceneLight& light);
// For the program in use: kShadowLookup's uniforms and uShadowMatrix (world to the map). Without
// a box the map counts nothing.
void setShadowLookup(const GlProgram& program, const SceneLight& light);

// A shader's whole source: the #version line, `precision <floats> float;`, then the parts in order.
std::string glslSource(const char* floats, std::initializer_list<std::string_view> parts);

}  // namespace sky
