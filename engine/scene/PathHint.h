#pragma once
// Why an object path finds nothing: the deepest part of it that exists says where the author
// went wrong ("/Gameplay/L2 has no child \"FPickCub\"").
#include <memory>
#include <string>
#include <vector>

namespace sky {

class SceneObject;

std::string whyNoObjectAt(const std::vector<std::unique_ptr<SceneObject>>& roots, const std::string& path);

}  // namespace sky
