#pragma once
// The document type every content file is read into. Its objects keep their entries in one
// list in the file's order, which costs one allocation per object instead of one per key;
// content objects are small, so finding a key by walking the list is as quick as a tree.
#include <nlohmann/json.hpp>

namespace sky {

using ContentJson = nlohmann::ordered_json;

}  // namespace sky
