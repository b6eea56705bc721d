/*
 * Builds an ordered list of candidate content folders, then walks it until one holds content. The
 * places() function only records candidates and touches no disk; find() does the checking and
 * gathers a line for each place that failed, which becomes the error message. The program path
 * from thisProgram() is meant as input to places(), where an empty path changes two of the
 * entries.
 */
#include "game/ContentSearch.h"

#include <algorithm>
#include <system_error>

namespace sky {

namespace fs = std::filesystem;

std::vector<ContentSearch::Place> ContentSearch::places(const std::optional<std::string>& option, const char* variable,
                                                        const fs::path& program, const fs::path& buildTree,
                                                        const fs::path& sourceContent) {
  std::vector<Place> out;
  out.push_back({"--content", option ? std::optional<fs::path>(*option) : std::nullopt, true});
  out.push_back({"SKYGUARD_CONTENT", variable && *variable ? std::optional<fs::path>(variable) : std::nullopt, true});
  std::optional<fs::path> beside;
  // Resolved on the path text alone: /usr/bin/skyguard gives /usr/share/skyguard/content.
  if (!program.empty()) beside = (program.parent_path() / ".." / "share" / "skyguard" / "content").lexically_normal();
  out.push_back({"beside the program", beside, false, "the program's own path is unknown"});
  // Compared by path component, not by character, so a build tree /src/build takes in
  // /src/build/bin/skyguard but not /src/build2/skyguard.
  const bool inBuildTree =
      program.empty() ||
      (!buildTree.empty() &&
       std::mismatch(buildTree.begin(), buildTree.end(), program.begin(), program.end()).first == buildTree.end());
  out.push_back({"the source tree", inBuildTree ? std::optional<fs::path>(sourceContent) : std::nullopt, false,
                 "not used: this program is not the build tree's"});
  return out;
}

bool ContentSearch::holdsContent(const fs::path& folder) {
  // With an error code, a folder that cannot be examined counts as holding no content instead of
  // throwing.
  std::error_code ec;
  return fs::is_directory(folder / "scenes", ec);
}

std::optional<fs::path> ContentSearch::find(const std::vector<Place>& places, std::string& why) {
  std::string tried;
  for (const auto& place : places) {
    std::string state;
    if (!place.folder) {
      state = place.absent;
    } else if (holdsContent(*place.folder)) {
      return place.folder;
    } else {
      std::error_code ec;
      state = place.folder->string() + (fs::is_directory(*place.folder, ec) ? " (has no scenes/ folder)" : " (no such folder)");
    }
    tried += "\n  " + place.from + ": " + state;
    // A place without a folder passes on even when marked chosen, since the user gave nothing
    // there.
    if (place.folder && place.chosen) {
      why = "no content in " + place.folder->string() + ", given by " + place.from +
            " (a content folder holds scenes/ and templates/); looked in order:" + tried;
      return std::nullopt;
    }
  }
  why = "no content found; looked in order:" + tried +
        "\nGive the content folder with --content FOLDER or SKYGUARD_CONTENT=FOLDER.";
  return std::nullopt;
}

fs::path ContentSearch::thisProgram() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

}  // namespace sky
