#include "engine/scene/JsonFile.h"

#include <fstream>
#include <sstream>
#include <string_view>

namespace sky {

std::optional<nlohmann::json> JsonFile::read(const std::filesystem::path& file, std::vector<ContentFault>& faults) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    faults.push_back({file.string(), "", "no such file"});
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    faults.push_back({file.string(), "", "cannot be read"});
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
    std::string_view what = e.what();
    if (const auto close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
    faults.push_back({file.string(), "", "not valid JSON: " + std::string(what)});
    return std::nullopt;
  }
}

}  // namespace sky
