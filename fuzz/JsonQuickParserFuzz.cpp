// Fuzz target: any text, read by the quick JSON reader and by the library. Whenever the quick
// reader takes a text, the library must take it too, into the same document bit for bit;
// whatever it gives up on is the library's to read. A difference stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/scene/ContentJson.h"
#include "engine/scene/JsonQuickParser.h"
#include "tests/support/SameJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sky::ContentJson quick;
  nlohmann::detail::json_sax_dom_parser<sky::ContentJson> builder(quick);
  const sky::JsonQuick outcome = sky::quickParseJson(text, builder);
  if (outcome == sky::JsonQuick::Stopped) std::abort();  // the library's builder never stops
  if (outcome != sky::JsonQuick::Done) return 0;
  const sky::ContentJson library = sky::ContentJson::parse(text, nullptr, false);
  if (library.is_discarded() || !sky::test::sameJson(quick, library)) std::abort();
  return 0;
}
