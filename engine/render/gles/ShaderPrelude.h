#pragma once
// What the shaders share, written once: every source is put together by glslSource (GLSL ES
// 3.00, which the phone page's WebGL 2 runs, and the default float precision), and the lit,
// depth and figure shaders take the pieces below instead of spelling them out again. The
// pieces declare no uniform two stages of one program could declare with other precisions.
#include <initializer_list>
#include <string>
#include <string_view>

namespace sky {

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

// A shader's whole source: the #version line, `precision <floats> float;`, then the parts in order.
std::string glslSource(const char* floats, std::initializer_list<std::string_view> parts);

}  // namespace sky
