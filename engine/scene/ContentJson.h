#pragma once
// The type of a JSON value taken from a content file: a field's value, a handler binding, a
// small file read whole. Scenes and templates are never read into one document: the loader
// builds from the reader's events and keeps such values only for what it reads as a whole.
#include <nlohmann/json.hpp>

namespace sky {

using ContentJson = nlohmann::json;

}  // namespace sky
