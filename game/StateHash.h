#pragma once
// Hashes of where a run ended, which a replay must meet exactly: the scene (its name, then
// every object in scene order with its name, tag, active flag and local transform, and each
// component's type, enabled flag and described fields) and the stored settings (every key and
// value). References count by the name of what they point at, so two runs agree although their
// objects sit at other addresses.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sky {

class Scene;

std::uint64_t sceneHash(const Scene& scene);
// Each object on a line: its path, the hash of it alone (as sceneHash counts it) and its world
// position to the last bit, so two runs that end with other hashes show where they part.
std::vector<std::string> objectHashes(const Scene& scene);
std::uint64_t storeHash(const std::map<std::string, std::int32_t, std::less<>>& values);

}  // namespace sky
