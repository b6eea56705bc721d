#pragma once
// Where the game's content is. In this order, the first that is given wins: --content, the
// SKYGUARD_CONTENT variable, ../share/skyguard/content beside the program (an installed game),
// the source tree's content/ (only for a program in the build tree, so an installed game never
// reaches into the checkout it was built from). A folder given on purpose (the option
// or the variable) that holds no content stops the search there: falling through to another
// would play content the user did not ask for. When nothing is found the message says each
// place in order and what was wrong with it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sky {

class ContentSearch {
 public:
  struct Place {
    std::string from;                     // "--content", "SKYGUARD_CONTENT", ...
    std::optional<std::filesystem::path> folder;  // none: not given
    bool chosen = false;                  // given by the user: no fall-through past it
    std::string absent = "not given";     // what the message says when there is no folder
  };

  // The places in order, for this program file (empty when it cannot be known: then the source
  // content counts as the build tree's, as for the node build).
  static std::vector<Place> places(const std::optional<std::string>& option, const char* variable,
                                   const std::filesystem::path& program, const std::filesystem::path& buildTree,
                                   const std::filesystem::path& sourceContent);
  // The first place that holds content; none, with a message saying the order, when none does.
  static std::optional<std::filesystem::path> find(const std::vector<Place>& places, std::string& why);
  // A folder holds content when it has a scenes/ folder.
  static bool holdsContent(const std::filesystem::path& folder);

  // The program file of this process (empty where the system cannot say).
  static std::filesystem::path thisProgram();
};

}  // namespace sky
