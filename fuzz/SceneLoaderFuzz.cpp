// Fuzz target: any text, loaded as a scene through the real loader over the shipped content,
// so includes of the real parts and references to the real templates are followed. Whatever
// the text, the load must end with the scene built or with faults, never a crash, a hang or
// unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static sky::Runtime* runtime = [] {
    auto* rt = new sky::Runtime();  // lives for the whole run
    rt->log().setEcho(false);
    return rt;
  }();
  // A loader of its own for each input: templates it reads are kept per loader, and no input
  // may depend on what an earlier one left behind.
  auto loader = sky::SceneLoader::create(SKY_CONTENT_DIR);
  sky::Scene scratch(*runtime, "Fuzz");
  loader->loadText(scratch, "Fuzz", std::string_view(reinterpret_cast<const char*>(data), size));
  runtime->log().clear();
  return 0;
}
